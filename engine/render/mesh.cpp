// Mesh data, normals and GPU upload.
#include "engine/render/mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine {

namespace {
// The array in Upload() and its attribute offsets follow this layout, so a new attribute means
// changing all three together.
constexpr int kFloatsPerVertex = 12;  // position 3, uv 2, colour 4, normal 3
}

Mesh::~Mesh() {
  // The GL objects are created together on the first successful pass through Upload(), so a mesh
  // that never got there has nothing to delete. Otherwise the context must still be current here.
  if (vao_) {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
  }
}

// Like the other setters, this copies the data and marks it changed without touching GL. Several
// arrays can thus be replaced in turn, and one upload at the next Draw() covers them all.
void Mesh::SetVertices(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
  dirty_ = true;
}
void Mesh::SetNormals(std::span<const Vector3> normals) {
  normals_.assign(normals.begin(), normals.end());
  dirty_ = true;
}
void Mesh::SetUVs(std::span<const Vector2> uvs) {
  uvs_.assign(uvs.begin(), uvs.end());
  dirty_ = true;
}
void Mesh::SetColors(std::span<const Color> colors) {
  colors_.assign(colors.begin(), colors.end());
  dirty_ = true;
}
void Mesh::SetTriangles(std::span<const uint32_t> indices) {
  indices_.assign(indices.begin(), indices.end());
  dirty_ = true;
}

void Mesh::Clear() {
  positions_.clear(), normals_.clear(), uvs_.clear(), colors_.clear(), indices_.clear();
  dirty_ = true;
}

void Mesh::RecalculateNormals() {
  normals_.assign(positions_.size(), Vector3{});
  // Leftover indices that do not fill a triangle are ignored: with 7 indices, i takes 0 and 3
  // only.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
    // The cross product's length is twice the face's area: larger faces weigh more.
    const Vector3 n = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // Triangles that share a vertex add up there, which gives smooth shading. A hard edge needs
    // separate vertices at the same position.
    normals_[a] += n, normals_[b] += n, normals_[c] += n;
  }
  for (Vector3& n : normals_) n = n.Normalized();
  dirty_ = true;
}

Bounds Mesh::CalculateBounds() const {
  if (positions_.empty()) return {};
  // Starts at the first point rather than from an empty default box, so the origin is not included
  // unless the mesh reaches it.
  Bounds b(positions_.front(), Vector3{});
  for (const Vector3& p : positions_) b.Encapsulate(p);
  return b;
}

bool Mesh::Upload() {
  // Cleared even when the check below fails, so a bad mesh logs its error once and not on every
  // frame; the next setter call gives it another try.
  dirty_ = false;
  valid_ = false;
  for (uint32_t i : indices_) {
    if (i >= positions_.size()) {
      Log::Error("Mesh: index " + std::to_string(i) + " is beyond its " + std::to_string(positions_.size()) +
                 " vertices; not drawn");
      return false;
    }
  }
  const size_t n = positions_.size();
  // An optional array counts only if it has exactly one entry per vertex. With 4 positions and 3
  // colours, all four vertices are white.
  const bool hasNormals = normals_.size() == n, hasUvs = uvs_.size() == n, hasColors = colors_.size() == n;
  interleaved_.resize(n * kFloatsPerVertex);
  for (size_t i = 0; i < n; ++i) {
    float* v = &interleaved_[i * kFloatsPerVertex];
    const Vector3 p = positions_[i];
    const Vector2 uv = hasUvs ? uvs_[i] : Vector2{};
    const Color c = hasColors ? colors_[i] : Color::White();
    const Vector3 nn = hasNormals ? normals_[i] : Vector3{0, 0, -1};
    const float values[kFloatsPerVertex] = {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a, nn.x, nn.y, nn.z};
    std::copy(values, values + kFloatsPerVertex, v);
  }
  // Done once per mesh. The vertex array object remembers the attribute layout and the index
  // buffer, so Draw() needs to bind nothing else.
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // Turns a count of floats into a byte offset: 3, 5 and 9 floats become 12, 20 and 36 bytes
    // within the 48 of a vertex.
    auto at = [](int floats) { return reinterpret_cast<void*>(size_t(floats) * sizeof(float)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(5));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(9));
  }
  // The index buffer binding belongs to the vertex array, so this must come before the index
  // upload, or that data would go to another mesh's buffer. GL_ARRAY_BUFFER is not part of it and
  // is bound separately.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved_.size() * sizeof(float)), interleaved_.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STATIC_DRAW);
  valid_ = !indices_.empty();
  return valid_;
}

void Mesh::Draw(const Material& material, const Matrix4x4& model, const Matrix4x4& view,
                const Matrix4x4& projection) {
  if (dirty_) Upload();
  // The matrices below go to the shader that Bind() puts in use, so they must follow it. A mesh
  // without valid triangles stops before changing any material state.
  if (!valid_ || !material.Bind()) return;
  const Shader& shader = *material.GetShader();
  shader.SetMatrix("engine_Model", model);
  shader.SetMatrix("engine_View", view);
  shader.SetMatrix("engine_Projection", projection);
  glBindVertexArray(vao_);
  // With an index buffer bound, the last argument is an offset into it, so null means starting at
  // the first index.
  glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
