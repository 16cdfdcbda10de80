// Draws a frame of UI in order: textured quads through the sprite batch and labels through the text
// renderer, switching between them as the hierarchy asks, with rectangular clipping.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/text_renderer.h"

namespace engine {

class Material;
class Texture;
class TextLayout;

/// - Begin(screen), then Quad/Text in drawing order, End(). Order is kept exactly: runs of quads
///   (one sprite batch, consecutive same-texture quads share a call) and runs of labels alternate.
/// - Clip rects are in screen pixels; nested clips intersect. Changing the clip ends the current run.
/// - Text tint (state and group alpha) goes through a material copy from a pool kept across frames,
///   so steady frames allocate nothing.
class UiPainter {
 public:
  UiPainter(std::shared_ptr<Material> spriteMaterial, std::shared_ptr<Material> textMaterial,
            std::shared_ptr<Texture> white);
  ~UiPainter();

  void Begin(Vector2Int screen);
  /// `rect` and `uv` in the model's local units; a null texture draws plain colour.
  void Quad(const Matrix4x4& model, const Rect& rect, const Rect& uv, Color color, const Texture* texture);
  void Text(const TextLayout& layout, const Matrix4x4& model, Color tint);
  void PushClip(Rect screenPixels);
  void PopClip();
  /// Draws what is left; returns the draw calls of the frame.
  int End();

  [[nodiscard]] const std::shared_ptr<Texture>& White() const { return white_; }

 private:
  enum class Mode : uint8_t { None, Quads, Text };
  void Switch(Mode mode);
  void Flush();
  void ApplyClip();
  const Material& TextMaterial(Color tint);

  std::shared_ptr<Material> spriteMaterial_;
  std::shared_ptr<Material> textMaterial_;
  std::shared_ptr<Texture> white_;
  SpriteBatch batch_;
  TextRenderer text_;
  Matrix4x4 projection_;
  Vector2Int screen_;
  Mode mode_ = Mode::None;
  int64_t nextKey_ = 0;
  int drawCalls_ = 0;
  std::vector<Rect> clips_;
  bool clipDirty_ = false;
  std::vector<std::shared_ptr<Material>> tintPool_;
  size_t tintUsed_ = 0;
  Color lastTint_;
  bool hasLastTint_ = false;
};

}  // namespace engine
