// Ordered UI drawing over the sprite batch and the text renderer, with scissor clipping.
#include "engine/ui/ui_painter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

// Keeps at most one run open, quads or text, and closes it whenever the kind of drawing or the
// clip changes, which preserves submission order. Quad and Text both enter through Switch; Flush
// ends the run and adds its draw calls to the frame's total. Begin resets the per-frame state and
// End closes the last run.
UiPainter::UiPainter(std::shared_ptr<Material> spriteMaterial, std::shared_ptr<Material> textMaterial,
                     std::shared_ptr<Texture> white)
    : spriteMaterial_(std::move(spriteMaterial)), textMaterial_(std::move(textMaterial)), white_(std::move(white)) {}

UiPainter::~UiPainter() = default;

void UiPainter::Begin(Vector2Int screen) {
  screen_ = screen;
  // Deep enough that any z an animation gives a UI object stays visible.
  projection_ = Matrix4x4::Ortho(0, float(screen.x), 0, float(screen.y), -10000, 10000);
  mode_ = Mode::None;
  nextKey_ = 0;
  drawCalls_ = 0;
  clips_.clear();
  clipDirty_ = false;
  // The copies stay in the pool and are recoloured from the first slot on; last frame's tint must
  // be forgotten with them.
  tintUsed_ = 0;
  hasLastTint_ = false;
}

void UiPainter::Switch(Mode mode) {
  // Clip changes wait until something is drawn. What is already queued must go out under the old
  // scissor, so the flush comes first; it also resets the mode, so the run reopens below.
  if (clipDirty_) {
    Flush();
    ApplyClip();
  }
  if (mode_ == mode) return;
  Flush();
  mode_ = mode;
  if (mode == Mode::Quads) batch_.Begin(Matrix4x4::Identity(), projection_);
  else if (mode == Mode::Text) text_.Begin(Matrix4x4::Identity(), projection_);
}

void UiPainter::Flush() {
  if (mode_ == Mode::Quads) drawCalls_ += batch_.End();
  else if (mode_ == Mode::Text) drawCalls_ += text_.End();
  mode_ = Mode::None;
}

void UiPainter::Quad(const Matrix4x4& model, const Rect& rect, const Rect& uv, Color color, const Texture* texture) {
  Switch(Mode::Quads);
  SpriteQuad q;
  q.transform = model;
  q.rect = rect;
  q.uv = uv;
  q.color = color;
  q.material = spriteMaterial_.get();
  q.texture = texture ? texture : white_.get();
  q.sortKey = nextKey_++;  // submission order is drawing order
  batch_.Draw(q);
}

const Material& UiPainter::TextMaterial(Color tint) {
  // Only consecutive equal tints share a copy: red, red, white, red takes three slots. A used slot
  // is not recoloured within the frame, since earlier labels were added with it.
  if (hasLastTint_ && tint == lastTint_ && tintUsed_ > 0) return *tintPool_[tintUsed_ - 1];
  if (tintUsed_ == tintPool_.size()) tintPool_.push_back(textMaterial_->Copy());
  Material& m = *tintPool_[tintUsed_++];
  m.SetColor("_Color", tint);
  lastTint_ = tint;
  hasLastTint_ = true;
  return m;
}

void UiPainter::Text(const TextLayout& layout, const Matrix4x4& model, Color tint) {
  Switch(Mode::Text);
  text_.Add(layout, TextMaterial(tint), model);
}

void UiPainter::PushClip(Rect r) {
  // The top of the stack is already cut by those below it, so one intersection is enough. Spans 0
  // to 100 and 150 to 200 do not meet, and the width becomes 0 rather than -50.
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    const float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(r);
  clipDirty_ = true;
}

void UiPainter::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  clipDirty_ = true;
}

void UiPainter::ApplyClip() {
  clipDirty_ = false;
  if (clips_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const Rect& r = clips_.back();
  // Rounds outwards so partly covered pixels stay: 10.4 to 20.2 becomes 10 to 21.
  const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
  const int x1 = int(std::ceil(r.xMax())), y1 = int(std::ceil(r.yMax()));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

int UiPainter::End() {
  Flush();
  // If the last clip was popped after the final draw, the stack is empty but the scissor test is
  // still on; the dirty flag catches that case.
  if (!clips_.empty() || clipDirty_) {
    clips_.clear();
    glDisable(GL_SCISSOR_TEST);
  }
  clipDirty_ = false;
  return drawCalls_;
}

}  // namespace engine
