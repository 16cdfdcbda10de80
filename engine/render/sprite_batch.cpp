// Sorting and batching of sprite quads.
#include "engine/render/sprite_batch.h"

#include <algorithm>

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

// Collects quads between Begin and End and draws them in sorted runs. Draw transforms four corners
// to world space on the CPU and stores them next to a small entry holding the sort data. End sorts
// only the entries, copies the vertices into that order, uploads them and issues one draw for each
// run sharing material and texture. The vectors are kept between frames, so their capacity is
// reused.
SpriteBatch::SpriteBatch() {
  entries_.reserve(1024);
  submitted_.reserve(4096);
  sorted_.reserve(4096);
}

void SpriteBatch::Begin(const Matrix4x4& view, const Matrix4x4& projection) {
  view_ = view;
  projection_ = projection;
  entries_.clear();
  submitted_.clear();
}

void SpriteBatch::Draw(const SpriteQuad& q) {
  if (!q.material) return;
  // Taken before the push, this is the quad's position in submission order; its vertices sit at
  // index * 4 because each accepted quad adds exactly four.
  const auto index = uint32_t(entries_.size());
  entries_.push_back({q.sortKey, q.material, q.texture, index});
  // Corners run from (xMin, yMin) around the rect; us and vs below must follow the same order.
  const Vector3 corners[4] = {{q.rect.xMin(), q.rect.yMin(), 0}, {q.rect.xMax(), q.rect.yMin(), 0},
                              {q.rect.xMax(), q.rect.yMax(), 0}, {q.rect.xMin(), q.rect.yMax(), 0}};
  const float us[4] = {q.uv.xMin(), q.uv.xMax(), q.uv.xMax(), q.uv.xMin()};
  const float vs[4] = {q.uv.yMin(), q.uv.yMin(), q.uv.yMax(), q.uv.yMax()};
  for (int i = 0; i < 4; ++i) {
    const Vector3 p = q.transform.MultiplyPoint3x4(corners[i]);
    submitted_.push_back({p.x, p.y, p.z, us[i], vs[i], q.color.r, q.color.g, q.color.b, q.color.a});
  }
}

int SpriteBatch::End() {
  if (entries_.empty()) return 0;
  // Material and texture are compared by address, so the order among equal keys is arbitrary
  // between groups. std::less gives unrelated pointers a well-defined order, and the index makes
  // the result deterministic within a group.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
    if (a.material != b.material) return std::less<const Material*>{}(a.material, b.material);
    if (a.texture != b.texture) return std::less<const Texture*>{}(a.texture, b.texture);
    return a.index < b.index;
  });
  sorted_.clear();
  for (const Entry& e : entries_)
    sorted_.insert(sorted_.end(), submitted_.begin() + e.index * 4, submitted_.begin() + e.index * 4 + 4);

  geometry_.UploadVertices(sorted_);
  detail::EnsureQuadIndices(indices_, entries_.size());
  // Quad indices do not depend on the quads' content, so an earlier upload still serves any frame
  // with no more quads than it covered.
  if (indices_.size() / 6 > uploadedQuadIndices_) {
    geometry_.UploadIndices(indices_);
    uploadedQuadIndices_ = indices_.size() / 6;
  }

  int drawCalls = 0;
  size_t runStart = 0;
  // Runs one step past the end so the last run is closed too. With materials A A B B B and one
  // texture, the runs draw indices 0 to 11 and 12 to 29.
  for (size_t i = 1; i <= entries_.size(); ++i) {
    const bool endOfRun = i == entries_.size() || entries_[i].material != entries_[runStart].material ||
                          entries_[i].texture != entries_[runStart].texture;
    if (!endOfRun) continue;
    const Entry& first = entries_[runStart];
    // A material that fails to bind skips its run, which is then not counted as a draw call.
    if (first.material->Bind()) {
      const Shader& shader = *first.material->GetShader();
      shader.SetMatrix("engine_View", view_);
      shader.SetMatrix("engine_Projection", projection_);
      // Done after Bind so the sprite's own texture replaces whatever the material set as
      // "_MainTex". Unit 0 is made active again afterwards.
      if (first.texture) {
        glActiveTexture(GL_TEXTURE0 + detail::kOverrideTextureUnit);
        glBindTexture(GL_TEXTURE_2D, first.texture->Id());
        glActiveTexture(GL_TEXTURE0);
        shader.SetInt("_MainTex", detail::kOverrideTextureUnit);
      }
      geometry_.DrawTriangles(runStart * 6, (i - runStart) * 6);
      ++drawCalls;
    }
    runStart = i;
  }
  entries_.clear();
  submitted_.clear();
  return drawCalls;
}

}  // namespace engine
