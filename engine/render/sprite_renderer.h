// Sprites on scene objects: a picture cut from a texture, sized by its pixels per unit, tinted and
// flipped, drawn in the sorting order of the renderers.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

class Texture;
template <class T> class TypeBuilder;

/// A picture: `rect` in texture pixels (empty = the whole texture), `pivot` 0..1 inside it (the
/// point that sits on the object's position), and how many pixels make one world unit.
struct Sprite {
  std::shared_ptr<Texture> texture;
  std::string name;  // a RenderSystem built-in texture ("circle"), used when `texture` is null
  Rect rect{};
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  /// Size in world units (zero without a texture).
  [[nodiscard]] Vector2 Size() const;
  /// `rect` resolved against the texture (the whole texture when empty).
  [[nodiscard]] Rect PixelRect() const;
  static void Describe(TypeBuilder<Sprite>& type);
};

/// - Without a texture (or a built-in name) nothing is drawn; a name is looked up once, when first drawn.
/// - The quad lies in the object's local XY plane; `color` multiplies the texture and the material's
///   "_Color". The texture is given to the material as "_MainTex".
class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  /// The sprite's size in world units, before the object's scale.
  [[nodiscard]] Vector2 Size() const { return sprite.Size(); }

  [[nodiscard]] std::string_view TypeName() const override { return "SpriteRenderer"; }
  static void Describe(TypeBuilder<SpriteRenderer>& type);

 protected:
  [[nodiscard]] bool DrawsThroughBatch() const override { return true; }
  void Draw(RenderContext& context) override;
};

}  // namespace engine
