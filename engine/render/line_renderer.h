// A line through a list of points on a scene object (a trajectory, a guide), facing the camera.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

template <class T> class TypeBuilder;

/// - Points are in world space, or in the object's local space when `useWorldSpace` is false (the
///   line then moves with the object).
/// - Widths are world units and colours multiply the material's "_Color", both interpolated from start
///   to end along the line's length. Fewer than two points draw nothing.
class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  /// Growing keeps the existing points and adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  [[nodiscard]] int PositionCount() const { return int(positions_.size()); }
  /// Out-of-range indices are ignored (Position returns the origin).
  void SetPosition(int index, Vector3 position);
  [[nodiscard]] Vector3 Position(int index) const;
  /// Replaces every point.
  void SetPositions(std::span<const Vector3> positions);
  [[nodiscard]] std::span<const Vector3> Positions() const { return positions_; }

  [[nodiscard]] std::string_view TypeName() const override { return "LineRenderer"; }
  static void Describe(TypeBuilder<LineRenderer>& type);

 protected:
  // Lines are vertex-coloured textured strips, as sprites are: they share the sprite shader.
  [[nodiscard]] std::string_view DefaultShader() const override { return "sprite"; }
  [[nodiscard]] Vector3 SortPoint() const override;
  void Draw(RenderContext& context) override;

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector3> worldPoints_;  // reused when the points are local
};

}  // namespace engine
