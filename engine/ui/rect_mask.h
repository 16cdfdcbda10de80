// Clips the drawing and the pointer hits of an object's children to its rect (scroll view viewports).
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace engine {

template <class T> class TypeBuilder;

/// Clipping uses the rect's screen bounds, so it assumes the masked rect is not rotated.
class RectMask : public Component {
 public:
  [[nodiscard]] std::string_view TypeName() const override { return "RectMask"; }
  static void Describe(TypeBuilder<RectMask>& type);
};

}  // namespace engine
