// Colliders join the physics world while enabled; each kind describes its shape in its body's frame.
#include "engine/physics2d/collider.h"

#include <cmath>

#include "engine/physics2d/box2d_bridge.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Ties each collider to a physics world and turns its settings into geometry in the body's frame.
// Enabling adds it to the world, disabling or destroying removes it, and a null physics_ makes
// removal and refresh do nothing. Setters store their value and mark the collider dirty through
// RefreshShape(). DescribeShape() then fills in a circle or polygon, or returns false with a
// reason in `error`, in which case the output may be partly written and must not be used.
Collider::~Collider() {
  if (physics_) physics_->RemoveCollider(*this);
}

void Collider::OnEnabled() { PhysicsWorld::For(GetWorld()).AddCollider(*this); }

void Collider::OnDisabled() {
  if (physics_) physics_->RemoveCollider(*this);
}

void Collider::OnParentChanged() { RefreshShape(); }

// A move of the body's object (or above it) carries the shape along; any other move reshapes it.
void Collider::OnTransformMoved(SceneObject& origin) {
  // For a collider on a child of the body, moving the body leaves the shape's place in the body
  // frame unchanged, while moving the child alone changes it.
  if (fixture_ && body_ && body_->Owner().IsChildOf(origin)) return;
  RefreshShape();
}

void Collider::RefreshShape() {
  if (physics_) physics_->MarkDirty(*this);
}

int Collider::Layer() const { return Owner().Layer(); }
bool Collider::CompareTag(std::string_view tag) const { return Owner().CompareTag(tag); }

void Collider::SetTrigger(bool trigger) {
  // Setting the same value must stop here, since clearing contactId_ would restart pairs that have
  // not changed.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  contactId_ = 0;  // its pairs change kind: they end and begin again
  RefreshShape();
}

void Collider::SetOffset(Vector2 offset) {
  offset_ = offset;
  RefreshShape();
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  RefreshShape();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  RefreshShape();
}

// --- Circle -----------------------------------------------------------------------------------------

void CircleCollider::SetRadius(float radius) {
  radius_ = radius;
  RefreshShape();
}

float CircleCollider::WorldRadius() const {
  const Vector3 s = transform().LossyScale();
  // A circle cannot become an ellipse, so the larger axis wins: radius 2 at scale (-3, 1) gives 6.
  // The absolute values let mirrored objects work.
  return radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider::DescribeShape(const ShapeFrame& frame, ShapeGeometry& out, const char*& error) const {
  out.circle = true;
  out.centre = frame.Map(Offset());
  out.radius = radius_ * frame.scale;
  // Written as a negated test so that NaN is refused as well.
  if (!(out.radius > 0)) {
    error = radius_ > 0 ? "its object's scale is zero" : "the radius must be positive";
    return false;
  }
  return true;
}

// --- Box and polygon ----------------------------------------------------------------------------------

namespace {

// The library needs a hull with some area; points it would weld together do not count.
bool HasArea(const Vector2* points, int count) {
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      for (int k = j + 1; k < count; ++k) {
        const Vector2 u = points[j] - points[i];
        const Vector2 v = points[k] - points[i];
        // The cross product is twice the triangle's area, with a sign that depends on the winding.
        // One large enough triple proves the hull is not flat.
        if (std::fabs(u.x * v.y - u.y * v.x) > 4 * b2_linearSlop * b2_linearSlop) return true;
      }
  return false;
}

}  // namespace

void BoxCollider::SetSize(Vector2 size) {
  size_ = size;
  RefreshShape();
}

bool BoxCollider::DescribeShape(const ShapeFrame& frame, ShapeGeometry& out, const char*& error) const {
  if (!(size_.x > 0) || !(size_.y > 0)) {
    error = "the size must be positive";
    return false;
  }
  const Vector2 h = size_ * 0.5f;
  const Vector2 c = Offset();
  // Corners go round the box in order: size (2, 4) at offset (1, 0) gives (0, -2), (2, -2), (2,
  // 2), (0, 2).
  const Vector2 corners[4] = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
  out.count = 4;
  for (int i = 0; i < 4; ++i) out.points[i] = frame.Map(corners[i]);
  if (!HasArea(out.points, 4)) {
    error = "its object's scale is zero";
    return false;
  }
  return true;
}

void PolygonCollider::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  RefreshShape();
}

bool PolygonCollider::DescribeShape(const ShapeFrame& frame, ShapeGeometry& out, const char*& error) const {
  // Checked before the copy because out.points has room for only b2_maxPolygonVertices entries.
  if (points_.size() < 3 || points_.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
    error = "a polygon needs 3 to 8 points";
    return false;
  }
  out.count = static_cast<int>(points_.size());
  // The offset is added in local coordinates, so it turns and scales with the object.
  for (int i = 0; i < out.count; ++i) out.points[i] = frame.Map(points_[static_cast<size_t>(i)] + Offset());
  if (!HasArea(out.points, out.count)) {
    error = "its points lie on one line";
    return false;
  }
  return true;
}

}  // namespace engine
