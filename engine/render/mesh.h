// Triangle meshes: positions, normals, uvs, colours and indices on the CPU, sent to the GPU when drawn
// after a change.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Material;

/// - Missing channels draw with defaults: normal (0, 0, -1) (facing a camera that looks down +Z),
///   uv (0, 0), colour white. A channel whose length differs from the positions' is treated as missing.
/// - Indices are triangles, three per face; an index beyond the positions makes Draw skip the mesh
///   with an error in the log rather than read past the buffer.
class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  void SetVertices(std::span<const Vector3> positions);
  void SetNormals(std::span<const Vector3> normals);
  void SetUVs(std::span<const Vector2> uvs);
  void SetColors(std::span<const Color> colors);
  void SetTriangles(std::span<const uint32_t> indices);
  void Clear();

  [[nodiscard]] const std::vector<Vector3>& Vertices() const { return positions_; }
  [[nodiscard]] const std::vector<Vector3>& Normals() const { return normals_; }
  [[nodiscard]] const std::vector<Vector2>& UVs() const { return uvs_; }
  [[nodiscard]] const std::vector<Color>& Colors() const { return colors_; }
  [[nodiscard]] const std::vector<uint32_t>& Triangles() const { return indices_; }

  /// Smooth normals: each vertex gets the area-weighted average of its faces' normals.
  void RecalculateNormals();
  [[nodiscard]] Bounds CalculateBounds() const;

  /// Draws with engine_Model, engine_View and engine_Projection set.
  void Draw(const Material& material, const Matrix4x4& model, const Matrix4x4& view, const Matrix4x4& projection);

 private:
  bool Upload();
  std::vector<Vector3> positions_, normals_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<uint32_t> indices_;
  std::vector<float> interleaved_;
  bool dirty_ = true;
  bool valid_ = false;
  uint32_t vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace engine
