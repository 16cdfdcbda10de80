// UiImage geometry: one quad or nine, cut at the fill amount, drawn through the UI painter.
#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/core/mathf.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Turns a sprite into textured quads in the rect's local units. ResolvedSprite supplies the
// texture and borders for both sizing and drawing; BuildQuads lays out one quad or up to nine and
// trims them for Filled images, and Paint hands the result to the painter. Pixel measures become
// canvas units through pixelsPerUnit.
Rect UiSprite::PixelRect() const {
  if (rect.width > 0 && rect.height > 0) return rect;
  if (!texture) return {};
  return {0, 0, float(texture->Width()), float(texture->Height())};
}

// A pixelsPerUnit of zero or less counts as 1. A picture 100 pixels wide at 2 pixels per unit is
// 50 units wide.
Vector2 UiSprite::NativeSize() const {
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  return PixelRect().size() / ppu;
}

UiSprite UiImage::ResolvedSprite() const {
  // A texture set directly wins over the name. For a named picture, pixelsPerUnit comes from this
  // sprite, and so does the border unless it is all zero; the pixel rect is the built-in's.
  if (sprite.texture || sprite.name.empty()) return sprite;
  UiSprite resolved = UiSystem::For(GetWorld()).BuiltinSprite(sprite.name);
  resolved.name = sprite.name;
  resolved.pixelsPerUnit = sprite.pixelsPerUnit;
  if (sprite.border != Vector4{}) resolved.border = sprite.border;
  return resolved;
}

// The field is public and can be written without this clamp, so BuildQuads clamps again.
void UiImage::SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

void UiImage::SetNativeSize() {
  const UiSprite s = ResolvedSprite();
  // Plain colour has no native size, so the rect stays as it is.
  if (s.texture) GetRect().SetSize(s.NativeSize());
}

Vector2 UiImage::PreferredSize(float) {
  const UiSprite s = ResolvedSprite();
  return s.texture ? s.NativeSize() : Vector2{};
}

int UiImage::BuildQuads(std::span<Rect, 9> rects, std::span<Rect, 9> uvs) const {
  const UiSprite pic = ResolvedSprite();
  const Rect r = GetRect().LocalRect();
  const Rect px = pic.PixelRect();
  const float texW = pic.texture ? float(pic.texture->Width()) : 1.0f;
  const float texH = pic.texture ? float(pic.texture->Height()) : 1.0f;
  const Rect uv = pic.texture ? Rect{px.x / texW, px.y / texH, px.width / texW, px.height / texH}
                                         : Rect{0, 0, 1, 1};
  int count = 0;
  // Filled images are sliced too when they have borders; without a texture or any border, one quad
  // covers the rect.
  const bool sliced = type != ImageType::Simple && pic.texture &&
                      (pic.border.x > 0 || pic.border.y > 0 || pic.border.z > 0 || pic.border.w > 0);
  if (!sliced) {
    rects[0] = r;
    uvs[0] = uv;
    count = 1;
  } else {
    const float ppu = pic.pixelsPerUnit > 0 ? pic.pixelsPerUnit : 1.0f;
    float l = pic.border.x / ppu, b = pic.border.y / ppu, rt = pic.border.z / ppu, t = pic.border.w / ppu;
    // Borders that do not fit shrink together, so the corners stay round instead of overlapping.
    if (l + rt > r.width && l + rt > 0) { const float k = r.width / (l + rt); l *= k; rt *= k; }
    // Bottom and top borders of 30 in a height of 40 give k = 2/3, so each becomes 20 and the
    // middle row has no height left.
    if (b + t > r.height && b + t > 0) { const float k = r.height / (b + t); b *= k; t *= k; }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    // The uv cuts use the unscaled pixel borders, so scaled or shrunken borders still show their
    // whole strip of the texture.
    const float us[4] = {uv.x, uv.x + pic.border.x / texW, uv.xMax() - pic.border.z / texW, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + pic.border.y / texH, uv.yMax() - pic.border.w / texH, uv.yMax()};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Empty cells, such as a side without a border, are skipped, so the quads stay packed at
        // the front and count can be below nine.
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        rects[count] = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        uvs[count] = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
        ++count;
      }
  }
  if (type != ImageType::Filled) return count;

  // Cut every quad at the fill line, moving its uvs with it.
  const float amount = Clamp01(fillAmount);
  // For a rect from 0 to 200 and amount 0.25, Left keeps 0 to 50 and Right keeps 150 to 200.
  const float cutLo = fillOrigin == FillOrigin::Left ? r.x : r.xMax() - r.width * amount;
  const float cutHi = fillOrigin == FillOrigin::Left ? r.x + r.width * amount : r.xMax();
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    // The arrays are compacted in place. kept never passes i, so no unread quad is overwritten,
    // but the two can be equal, hence the copies.
    const Rect q = rects[i], u = uvs[i];
    const float x0 = std::max(q.x, cutLo), x1 = std::min(q.xMax(), cutHi);
    if (x1 - x0 <= 0) continue;
    // uv per unit of width: a quad 100 wide spanning 0.5 of the texture has du 0.005, so cutting
    // it to 50 leaves a uv width of 0.25.
    const float du = q.width > 0 ? u.width / q.width : 0;
    rects[kept] = {x0, q.y, x1 - x0, q.height};
    uvs[kept] = {u.x + (x0 - q.x) * du, u.y, (x1 - x0) * du, u.height};
    ++kept;
  }
  return kept;
}

void UiImage::Paint(PaintContext& context) {
  const Color c = DrawColor(context.alpha);
  if (c.a <= 0) return;
  Rect rects[9], uvs[9];
  const int count = BuildQuads(rects, uvs);
  const Matrix4x4& model = Owner().transform().LocalToWorld();
  const UiSprite resolved = ResolvedSprite();
  for (int i = 0; i < count; ++i) context.painter.Quad(model, rects[i], uvs[i], c, resolved.texture.get());
}

}  // namespace engine
