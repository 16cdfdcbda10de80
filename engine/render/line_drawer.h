// Wide line strips facing the camera, drawn immediately.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/dynamic_geometry.h"

namespace engine {

class Material;

struct LineStrip {
  std::span<const Vector3> points;  // world space
  float startWidth = 0.1f;          // world units, interpolated along the strip's length
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool loop = false;                // join the last point back to the first
};

/// - Points are taken into view space and widened there, so the strip always faces the camera.
///   The shader therefore gets engine_View = identity and engine_Projection.
/// - Joints are mitred (capped at twice the width for sharp turns); fewer than two points draw nothing.
class LineDrawer {
 public:
  void Draw(const LineStrip& strip, const Material& material, const Matrix4x4& view, const Matrix4x4& projection);

 private:
  std::vector<Vector3> viewPoints_;
  std::vector<float> distances_;
  std::vector<detail::ColorVertex> vertices_;
  detail::DynamicGeometry geometry_;
};

}  // namespace engine
