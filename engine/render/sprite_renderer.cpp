// Sprite quads from the object's pose, the sprite's rect and pivot, flips and tint.
#include "engine/render/sprite_renderer.h"

#include <utility>

#include "engine/render/render_system.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"

namespace engine {

// Turns a sprite and its object's pose into one quad for the sprite batch. PixelRect settles which
// pixels are shown, Size converts them to world units, and Draw combines both with pivot, flips
// and tint.
Rect Sprite::PixelRect() const {
  if (!texture) return {};
  if (rect.width > 0 && rect.height > 0) return rect;
  return {0, 0, float(texture->Width()), float(texture->Height())};
}

Vector2 Sprite::Size() const {
  const Rect r = PixelRect();
  // A zero or negative value falls back to 100, which avoids dividing by zero.
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return {r.width / ppu, r.height / ppu};
}

void SpriteRenderer::Draw(RenderContext& context) {
  if (!sprite.texture && !sprite.name.empty()) {
    sprite.texture = context.system.BuiltinTexture(sprite.name);
    if (!sprite.texture) sprite.name.clear();  // reported once by the lookup
  }
  if (!sprite.texture) return;
  const Rect pixels = sprite.PixelRect();
  const Vector2 size = sprite.Size();
  const float tw = float(sprite.texture->Width()), th = float(sprite.texture->Height());

  SpriteQuad q;
  q.transform = transform().LocalToWorld();
  // Shifts the quad so the pivot lands on the local origin: size 1 by 0.5 with pivot (0.5, 0.5)
  // starts at (-0.5, -0.25).
  q.rect = {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
  q.uv = {pixels.x / tw, pixels.y / th, pixels.width / tw, pixels.height / th};
  // Mirrors by starting at the far edge with a negative width: x 0.25 and width 0.5 become x 0.75
  // and width -0.5.
  if (flipX) q.uv = {q.uv.xMax(), q.uv.y, -q.uv.width, q.uv.height};
  if (flipY) q.uv = {q.uv.x, q.uv.yMax(), q.uv.width, -q.uv.height};
  q.color = color;
  q.material = &context.material;
  q.texture = sprite.texture.get();
  q.sortKey = context.sortKey;
  context.batch.Draw(q);
}

}  // namespace engine
