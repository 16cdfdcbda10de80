// Private to engine/render: a vertex and index buffer refilled every frame, grown but never shrunk, so
// steady-state frames allocate nothing. Used by sprites, lines, text and full-screen quads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::detail {

/// The vertex every 2D primitive uses: a_position (0), a_uv (1), a_color (2).
struct ColorVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

class DynamicGeometry {
 public:
  DynamicGeometry();
  ~DynamicGeometry();
  DynamicGeometry(const DynamicGeometry&) = delete;
  DynamicGeometry& operator=(const DynamicGeometry&) = delete;

  /// Bind the vertex array and send the data; indices stay until sent again (quad lists rarely change).
  void UploadVertices(std::span<const ColorVertex> vertices);
  void UploadIndices(std::span<const uint32_t> indices);
  /// Triangles from the uploaded indices [first, first + count).
  void DrawTriangles(size_t first, size_t count) const;
  /// Triangle strip straight from the uploaded vertices.
  void DrawStrip(size_t first, size_t count) const;

 private:
  uint32_t vao_ = 0, vbo_ = 0, ebo_ = 0;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;
};

/// Grows `indices` to hold `quads` quads of four vertices each (0 1 2, 2 3 0), leaving it as is when
/// it is big enough already.
void EnsureQuadIndices(std::vector<uint32_t>& indices, size_t quads);

}  // namespace engine::detail
