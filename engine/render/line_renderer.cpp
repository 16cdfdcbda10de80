// Line points kept on the component, widened facing the camera by the shared LineDrawer.
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/render/line_drawer.h"
#include "engine/scene/transform.h"

namespace engine {

// A negative count is treated as zero and empties the line.
void LineRenderer::SetPositionCount(int count) { positions_.resize(size_t(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < PositionCount()) positions_[size_t(index)] = position;
}

Vector3 LineRenderer::Position(int index) const {
  return index >= 0 && index < PositionCount() ? positions_[size_t(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
}

// Uses the mean of the points, or the object's position when there are none, which also avoids
// dividing by zero. Averaging local points first and transforming once gives the same centre as
// transforming each point.
Vector3 LineRenderer::SortPoint() const {
  if (positions_.empty()) return transform().Position();
  Vector3 sum;
  for (const Vector3& p : positions_) sum += p;
  const Vector3 centre = sum / float(positions_.size());
  return useWorldSpace ? centre : transform().TransformPoint(centre);
}

void LineRenderer::Draw(RenderContext& context) {
  if (positions_.size() < 2) return;
  // The span only borrows its points, so neither vector may be resized between here and the end of
  // the draw call.
  std::span<const Vector3> points = positions_;
  if (!useWorldSpace) {
    const Matrix4x4& toWorld = transform().LocalToWorld();
    // Sized to match exactly, because a longer earlier line would otherwise leave old points at
    // the end.
    worldPoints_.resize(positions_.size());
    for (size_t i = 0; i < positions_.size(); ++i) worldPoints_[i] = toWorld.MultiplyPoint3x4(positions_[i]);
    points = worldPoints_;
  }
  LineStrip strip;
  strip.points = points;
  strip.startWidth = startWidth;
  strip.endWidth = endWidth;
  strip.startColor = startColor;
  strip.endColor = endColor;
  strip.loop = loop;
  context.lines.Draw(strip, context.material, context.view, context.projection);
}

}  // namespace engine
