// A picture in a UI rect: a texture (or plain colour), stretched, 9-sliced, or filled horizontally.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

class Texture;
template <class T> class TypeBuilder;

enum class ImageType : uint8_t {
  Simple,  // the picture stretched over the rect
  Sliced,  // the borders keep their size, the middle stretches
  Filled,  // a part of the picture, fillAmount of the width from fillOrigin
};
enum class FillOrigin : uint8_t { Left, Right };

/// A part of a texture with the 9-slice borders that keep their size.
/// In data files a sprite names one of the UI system's built-in pictures ("rounded", "circle" ...),
/// which brings its texture and borders; `pixelsPerUnit` then scales the borders (2 halves them).
struct UiSprite {
  std::string name;                  // a built-in picture, used when `texture` is null
  std::shared_ptr<Texture> texture;  // null and no name: plain colour
  Rect rect{};                       // in texture pixels; empty: the whole texture
  Vector4 border{};                  // left, bottom, right, top, in texture pixels
  float pixelsPerUnit = 1;           // texture pixels per canvas unit for borders and native size

  [[nodiscard]] Rect PixelRect() const;
  [[nodiscard]] Vector2 NativeSize() const;
  bool operator==(const UiSprite& other) const = default;
  static void Describe(TypeBuilder<UiSprite>& type);
};

/// - Filled images cut the picture they would draw as Sliced (borders and all) at fillAmount of the
///   width, so a rounded bar keeps its rounded start and ends in a straight cut; the texture is not
///   squeezed.
/// - Borders larger than the rect shrink in proportion, so small rects stay whole.
class UiImage : public Graphic {
 public:
  UiSprite sprite;
  ImageType type = ImageType::Simple;
  float fillAmount = 1;  // 0..1, clamped when drawn
  FillOrigin fillOrigin = FillOrigin::Left;

  void SetFillAmount(float amount);
  [[nodiscard]] float FillAmount() const { return fillAmount; }
  /// Makes the rect the sprite's native size.
  void SetNativeSize();

  /// The sprite with a built-in name resolved.
  [[nodiscard]] UiSprite ResolvedSprite() const;
  /// The quads the image draws, in its local units; returns how many (at most 9).
  int BuildQuads(std::span<Rect, 9> rects, std::span<Rect, 9> uvs) const;

  void Paint(PaintContext& context) override;
  [[nodiscard]] Vector2 PreferredSize(float width) override;
  [[nodiscard]] std::string_view TypeName() const override { return "UiImage"; }
  static void Describe(TypeBuilder<UiImage>& type);
};

}  // namespace engine
