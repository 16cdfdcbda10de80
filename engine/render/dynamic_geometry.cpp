// Buffers for per-frame geometry.
#include "engine/render/dynamic_geometry.h"

#include <cstddef>

#include "engine/render/gl.h"

namespace engine::detail {

// Keeps one vertex array with its vertex and index buffers and refills them for drawing. The
// constructor records the vertex layout and index binding in the vertex array, so uploads and
// draws only have to bind that. Callers upload first, then draw ranges of what was uploaded;
// indexed triangles need both buffers filled, strips only the vertices. A GL context must be
// current from construction to destruction.
DynamicGeometry::DynamicGeometry() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const GLsizei stride = sizeof(ColorVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, r)));
  glBindVertexArray(0);
}

DynamicGeometry::~DynamicGeometry() {
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void DynamicGeometry::UploadVertices(std::span<const ColorVertex> vertices) {
  glBindVertexArray(vao_);
  // Unlike the index buffer, GL_ARRAY_BUFFER is not part of the vertex array's state, so it has to
  // be bound by hand.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertices.size() > vertexCapacity_) {
    // Half as much again is reserved, so 100 vertices give room for 150 and a later 140 need no
    // new storage. Reallocating drops the old contents, which is harmless because the new data is
    // written from offset 0.
    vertexCapacity_ = vertices.size() + vertices.size() / 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_ * sizeof(ColorVertex)), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!vertices.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size_bytes()), vertices.data());
}

void DynamicGeometry::UploadIndices(std::span<const uint32_t> indices) {
  glBindVertexArray(vao_);
  if (indices.size() > indexCapacity_) {
    indexCapacity_ = indices.size() + indices.size() / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity_ * sizeof(uint32_t)), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!indices.empty())
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size_bytes()), indices.data());
}

void DynamicGeometry::DrawTriangles(size_t first, size_t count) const {
  glBindVertexArray(vao_);
  // With an element buffer bound, the last argument is a byte offset: first = 6 starts 24 bytes
  // in.
  glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(uint32_t)));
}

void DynamicGeometry::DrawStrip(size_t first, size_t count) const {
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, GLint(first), GLsizei(count));
}

void EnsureQuadIndices(std::vector<uint32_t>& indices, size_t quads) {
  // Existing quads are kept and only the missing ones appended. Quad 2 starts at vertex 8 and adds
  // 8, 9, 10, 10, 11, 8.
  const size_t have = indices.size() / 6;
  if (have >= quads) return;
  indices.reserve(quads * 6);
  for (size_t q = have; q < quads; ++q) {
    const auto base = uint32_t(q * 4);
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
}

}  // namespace engine::detail
