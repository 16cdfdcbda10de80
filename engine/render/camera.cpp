// Camera maths: projections, the pixel rect on the target, and points between the world and the screen.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

// Converts points between the world, the viewport and screen pixels, and registers enabled cameras
// with the RenderSystem. Everything rests on the pixel rect: it gives the aspect, which shapes the
// projection and the inverse mapping alike. World points go through the view and projection
// matrices, while the way back is worked out directly from the field of view or orthographic size.
// Nothing is cached, so a changed setting or target size counts from the next call.
Vector2Int Camera::TargetSize() const {
  if (target) return {target->Width(), target->Height()};
  return GetWorld().GetSystem<RenderSystem>().ScreenSize();
}

RectInt Camera::PixelRect() const {
  const Vector2Int size = TargetSize();
  // Edges are rounded, not widths, so two cameras that share an edge at 0.5 meet on the same pixel
  // without gap or overlap. Clamping keeps the rect inside the target.
  auto edge = [](float fraction, int extent) { return Clamp(RoundToInt(fraction * float(extent)), 0, extent); };
  const int x0 = edge(viewportRect.xMin(), size.x), x1 = edge(viewportRect.xMax(), size.x);
  const int y0 = edge(viewportRect.yMin(), size.y), y1 = edge(viewportRect.yMax(), size.y);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::Aspect() const {
  const RectInt r = PixelRect();
  // An empty rect gives 1, which keeps the projection free of a division by zero.
  return r.height > 0 && r.width > 0 ? float(r.width) / float(r.height) : 1.0f;
}

Matrix4x4 Camera::CameraToWorld() const {
  return Matrix4x4::TRS(transform().Position(), transform().Rotation(), Vector3::One());
}

Matrix4x4 Camera::ViewMatrix() const { return Matrix4x4::View(CameraToWorld()); }

Matrix4x4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (projection == CameraProjection::Perspective) return Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
  const float h = orthographicSize, w = orthographicSize * aspect;
  return Matrix4x4::Ortho(-w, w, -h, h, nearClip, farClip);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Matrix4x4 view = ViewMatrix();
  const Vector4 eye = view * Vector4(world.x, world.y, world.z, 1);
  const Vector4 clip = ProjectionMatrix() * eye;
  // Points behind a perspective camera have w <= 0; dividing by its magnitude keeps them finite.
  const float w = std::abs(clip.w) > kEpsilon ? clip.w : kEpsilon;
  // Maps clip space from -1..1 to 0..1. The view looks along negative z, so an eye z of -10
  // becomes a distance of 10.
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const RectInt r = PixelRect();
  return {float(r.x) + v.x * float(r.width), float(r.y) + v.y * float(r.height), v.z};
}

Vector3 Camera::ViewportToCameraLocal(Vector3 viewport) const {
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
  const float aspect = Aspect();
  if (projection == CameraProjection::Orthographic)
    return {nx * orthographicSize * aspect, ny * orthographicSize, viewport.z};
  // Half the view's height at distance 1. With 60 degrees it is about 0.577, so the top edge at
  // distance 10 lies 5.77 units above the centre.
  const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  return {nx * t * aspect * viewport.z, ny * t * viewport.z, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  return CameraToWorld().MultiplyPoint3x4(ViewportToCameraLocal(viewport));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const RectInt r = PixelRect();
  // An empty rect divides by 1 instead of 0.
  const float w = r.width > 0 ? float(r.width) : 1.0f, h = r.height > 0 ? float(r.height) : 1.0f;
  return ViewportToWorldPoint({(screen.x - float(r.x)) / w, (screen.y - float(r.y)) / h, screen.z});
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClip});
  if (projection == CameraProjection::Orthographic) return {origin, transform().Forward()};
  // Perspective rays fan out from the camera's position, while orthographic ones all run along its
  // forward axis.
  return {origin, (origin - transform().Position()).Normalized()};
}

Camera* Camera::Main(World& world) {
  const RenderSystem* system = world.FindSystem<RenderSystem>();
  if (!system) return nullptr;
  for (Camera* c : system->Cameras())
    if (c->Owner().CompareTag("MainCamera")) return c;
  return system->Cameras().empty() ? nullptr : system->Cameras().front();
}

Camera* Camera::Main() {
  World* world = World::Current();
  return world ? Main(*world) : nullptr;
}

void Camera::OnEnabled() { GetWorld().GetSystem<RenderSystem>().AddCamera(*this); }

void Camera::OnDisabled() {
  // Uses FindSystem, which may give null, so a camera can be disabled when there is no
  // RenderSystem.
  if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) system->RemoveCamera(*this);
}

}  // namespace engine
