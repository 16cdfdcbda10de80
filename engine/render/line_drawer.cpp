// Expanding a polyline into a triangle strip with mitred joints.
#include "engine/render/line_drawer.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

// A quarter turn anticlockwise that keeps the length: (1, 0) becomes (0, 1).
Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }

}  // namespace

void LineDrawer::Draw(const LineStrip& strip, const Material& material, const Matrix4x4& view,
                      const Matrix4x4& projection) {
  // The scratch vectors are members, cleared rather than recreated, so their capacity serves the
  // next strip too.
  viewPoints_.clear();
  for (const Vector3& p : strip.points) {
    const Vector3 v = view.MultiplyPoint3x4(p);
    // Repeated points give no direction; skipping them keeps the mitres finite.
    if (!viewPoints_.empty() && (v - viewPoints_.back()).SqrLength() < 1e-12f) continue;
    viewPoints_.push_back(v);
  }
  const bool loop = strip.loop && viewPoints_.size() > 2;
  // The first point is added again as a real last point, so the closing segment gets its own
  // length and vertices.
  if (loop) viewPoints_.push_back(viewPoints_.front());
  const size_t n = viewPoints_.size();
  if (n < 2) return;

  distances_.assign(n, 0.0f);
  for (size_t i = 1; i < n; ++i) distances_[i] = distances_[i - 1] + (viewPoints_[i] - viewPoints_[i - 1]).Length();
  // The fallback of 1 keeps the division for t finite.
  const float total = distances_.back() > 0 ? distances_.back() : 1.0f;

  vertices_.clear();
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = viewPoints_[i];
    // Direction in and out of this point; at an open end only one exists. A loop's ends share a joint.
    size_t prev = i > 0 ? i - 1 : (loop ? n - 2 : i);
    // For a closed strip A B C A, n is 4: both index 0 and index 3 take C as previous and B as
    // next, so the two ends get the same offset direction and meet without a gap.
    size_t next = i + 1 < n ? i + 1 : (loop ? 1 : i);
    const Vector2 dIn = i > 0 || loop ? (p - viewPoints_[prev]).xy().Normalized() : Vector2{};
    const Vector2 dOut = i + 1 < n || loop ? (viewPoints_[next] - p).xy().Normalized() : Vector2{};
    Vector2 normal = Perp((dIn + dOut).Normalized());
    float miter = 1.0f;
    // A unit normal has squared length 1, so a value below 0.5 means the two directions cancelled
    // out.
    if (normal.SqrLength() < 0.5f) {
      normal = Perp(dOut.SqrLength() > 0 ? dOut : dIn);  // a full turn-back: square off
    } else {
      const Vector2 side = Perp(dOut.SqrLength() > 0 ? dOut : dIn);
      const float cosHalf = Vector2::Dot(normal, side);
      // Along the bisector the offset must grow by 1 / cos of half the turn to keep the edges
      // parallel. A 90° turn gives 1 / 0.707 = 1.41; a 120° turn gives 1 / 0.5 = 2, where the cap
      // starts.
      miter = std::min(cosHalf > 1e-3f ? 1.0f / cosHalf : 2.0f, 2.0f);
    }
    const float t = distances_[i] / total;
    const float half = 0.5f * (strip.startWidth + (strip.endWidth - strip.startWidth) * t) * miter;
    const Color c = Color::Lerp(strip.startColor, strip.endColor, t);
    const Vector2 offset = normal * half;
    // Each point adds one vertex per side, in the same order every time, which is the zigzag a
    // triangle strip needs.
    vertices_.push_back({p.x + offset.x, p.y + offset.y, p.z, t, 1.0f, c.r, c.g, c.b, c.a});
    vertices_.push_back({p.x - offset.x, p.y - offset.y, p.z, t, 0.0f, c.r, c.g, c.b, c.a});
  }

  // Bind() is false without a shader, so this check must come before GetShader() is dereferenced.
  if (!material.Bind()) return;
  const Shader& shader = *material.GetShader();
  shader.SetMatrix("engine_View", Matrix4x4::Identity());
  shader.SetMatrix("engine_Projection", projection);
  geometry_.UploadVertices(vertices_);
  geometry_.DrawStrip(0, vertices_.size());
}

}  // namespace engine
