// Textured, coloured quads collected over a frame and drawn sorted, in as few draw calls as the
// materials and textures allow.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/dynamic_geometry.h"

namespace engine {

class Material;
class Texture;

struct SpriteQuad {
  Matrix4x4 transform;                  // local to world
  Rect rect{-0.5f, -0.5f, 1.0f, 1.0f};  // the quad in local units (pivot at the local origin)
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  Color color = Color::White();
  const Material* material = nullptr;   // required; must outlive End()
  const Texture* texture = nullptr;     // drawn as the material's "_MainTex"; null keeps the material's own
  int64_t sortKey = 0;                  // lower keys are drawn first (further back)
};

/// - Begin(), any number of Draw(), End(). End() sorts by key; quads of equal key are grouped by
///   material and texture (then kept in submission order), so give overlapping sprites distinct keys
///   when their order matters.
/// - Consecutive quads with the same material and texture share one draw call.
/// - The material's shader gets engine_View and engine_Projection; vertices are already in world space.
class SpriteBatch {
 public:
  SpriteBatch();

  void Begin(const Matrix4x4& view, const Matrix4x4& projection);
  void Draw(const SpriteQuad& quad);
  /// Draws and forgets the collected quads; returns the number of draw calls made.
  int End();

 private:
  struct Entry {
    int64_t sortKey;
    const Material* material;
    const Texture* texture;
    uint32_t index;  // submission order: the quad's four vertices start at index * 4
  };
  Matrix4x4 view_, projection_;
  std::vector<Entry> entries_;
  std::vector<detail::ColorVertex> submitted_;
  std::vector<detail::ColorVertex> sorted_;
  std::vector<uint32_t> indices_;
  size_t uploadedQuadIndices_ = 0;
  detail::DynamicGeometry geometry_;
};

}  // namespace engine
