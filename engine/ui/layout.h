// Layout boxes: vertical and horizontal stacks of child rects, per-child size wishes, and the fitter
// that sizes a rect to its content.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/label.h"

namespace engine {

class SceneObject;
class UiRect;
template <class T> class TypeBuilder;

/// A child's own wishes to the layout box above it; negative values mean "not set".
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;  // share of spare room; unset: the box's force-expand

  [[nodiscard]] std::string_view TypeName() const override { return "LayoutElement"; }
  static void Describe(TypeBuilder<LayoutElement>& type);
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void Describe(TypeBuilder<Padding>& type);
};

/// - Children are the active child objects with a UiRect (ignoreLayout ones left out), in sibling
///   order: top to bottom, or left to right.
/// - controlChildWidth/Height: the box sets that size of each child to its preferred size (a
///   LayoutElement's, a nested box's, a label's measured text, an image's native size). Spare room
///   along the stacking axis goes to children with flexible size (or all, with childForceExpand);
///   across it, force-expand stretches children to the box's inner size.
/// - Without control a child keeps its size; the box only places it, and childAlignment places the
///   whole stack (and each child across the axis) in the spare room.
/// - A box owns its children's anchors: they become top-left (0, 1).
class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  [[nodiscard]] virtual bool IsVertical() const = 0;
  /// Sets the children's rects inside this object's current rect.
  void Arrange();
  [[nodiscard]] float PreferredWidth();
  [[nodiscard]] float PreferredHeight(float width);

  static void Describe(TypeBuilder<LayoutGroup>& type);

 private:
  struct Item {
    UiRect* rect;
    float width, height;
    float flex;  // share of spare room along the stacking axis
  };
  void Share(float spare, bool alongWidth);
  void Collect();
  void Widths(float innerWidth);
  void Heights(float innerHeight);
  std::vector<Item> items_;  // kept between passes so arranging allocates nothing
};

class VerticalLayout final : public LayoutGroup {
 public:
  [[nodiscard]] bool IsVertical() const override { return true; }
  [[nodiscard]] std::string_view TypeName() const override { return "VerticalLayout"; }
  static void Describe(TypeBuilder<VerticalLayout>& type);
};

class HorizontalLayout final : public LayoutGroup {
 public:
  [[nodiscard]] bool IsVertical() const override { return false; }
  [[nodiscard]] std::string_view TypeName() const override { return "HorizontalLayout"; }
  static void Describe(TypeBuilder<HorizontalLayout>& type);
};

enum class FitMode : uint8_t { Unconstrained, PreferredSize };

/// Sizes its own rect to the preferred size of its content (a layout box or a label on the same
/// object) on each axis set to PreferredSize, in every layout pass; ForceRebuild does it at once,
/// with the layout of the whole subtree, so code can read the new sizes in the same frame.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();
  void ForceRebuild();

  [[nodiscard]] std::string_view TypeName() const override { return "ContentSizeFitter"; }
  static void Describe(TypeBuilder<ContentSizeFitter>& type);
};

/// Preferred sizes as layout boxes see them (canvas units).
[[nodiscard]] float PreferredWidthOf(SceneObject& object);
[[nodiscard]] float PreferredHeightOf(SceneObject& object, float width);

/// The layout pass over one subtree: fitters, then boxes, then the children, top-down.
void LayoutSubtree(SceneObject& object);

}  // namespace engine
