// Colliders: shapes in the XY plane that become fixtures of the nearest rigid body above them.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class b2Fixture;

namespace engine {

template <class T> class TypeBuilder;

class PhysicsWorld;
class RigidBody;
struct ShapeFrame;
struct ShapeGeometry;

/// A collider on an object belongs to the nearest enabled RigidBody on that object or its ancestors;
/// with none it is static. Its shape is placed from the transforms, so a body with colliders on many
/// descendants is one compound body.
///  - Layer (the object's layer) and tag (the object's tag) filter contacts and queries. The layer is
///    read when the shape is built: after SetLayer on a live object, call RefreshShape().
///  - Sizes scale with the object's lossy scale (a circle with the larger of |x| and |y|).
///  - Moving the object relative to its body rebuilds the shape before the next step; re-parenting it
///    under another body moves it there (its contacts end and begin again); deactivating or disabling
///    it removes the shape at once and ends its contacts.
///  - A trigger collides with nothing; it reports enter, stay and exit for every collider it overlaps.
class Collider : public Component {
 public:
  ~Collider() override;

  [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// The shape's centre in the object's local coordinates.
  [[nodiscard]] Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  [[nodiscard]] float Friction() const { return friction_; }
  void SetFriction(float friction);
  [[nodiscard]] float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// The body whose shape holds this collider now; null when static or not yet built.
  [[nodiscard]] RigidBody* AttachedBody() const { return body_; }
  /// True once the shape is in the simulation (it is built before the next step or query).
  [[nodiscard]] bool IsBuilt() const { return fixture_ != nullptr; }
  [[nodiscard]] int Layer() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;
  /// Rebuilds the shape before the next step or query.
  void RefreshShape();

  [[nodiscard]] std::string_view TypeName() const override { return "Collider"; }
  /// Designer fields; they take effect when the shape is built (on enable).
  static void Describe(TypeBuilder<Collider>& t);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnParentChanged() override;
  void OnTransformMoved(SceneObject& origin) override;

  /// The shape in the body's frame; false (with the reason in `error`) when it cannot be built.
  virtual bool DescribeShape(const ShapeFrame& frame, ShapeGeometry& out, const char*& error) const = 0;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* physics_ = nullptr;  // set while enabled
  b2Fixture* fixture_ = nullptr;
  RigidBody* body_ = nullptr;
  uint32_t serial_ = 0;     // creation order, for stable query results
  uint32_t contactId_ = 0;  // new each time the shape joins a body; names its contact pairs
  int dirtyIndex_ = -1;     // slot in the physics world's list of shapes to build

  bool isTrigger_ = false;
  Vector2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;
};

class CircleCollider final : public Collider {
 public:
  [[nodiscard]] float Radius() const { return radius_; }
  void SetRadius(float radius);
  /// The radius in world units (scaled by the object's lossy scale).
  [[nodiscard]] float WorldRadius() const;
  [[nodiscard]] std::string_view TypeName() const override { return "CircleCollider"; }
  static void Describe(TypeBuilder<CircleCollider>& t);

 protected:
  bool DescribeShape(const ShapeFrame& frame, ShapeGeometry& out, const char*& error) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
 public:
  [[nodiscard]] Vector2 Size() const { return size_; }
  void SetSize(Vector2 size);
  [[nodiscard]] std::string_view TypeName() const override { return "BoxCollider"; }
  static void Describe(TypeBuilder<BoxCollider>& t);

 protected:
  bool DescribeShape(const ShapeFrame& frame, ShapeGeometry& out, const char*& error) const override;

 private:
  Vector2 size_{1, 1};
};

/// A convex polygon of 3 to 8 points (the hull of the points is used); build concave outlines from
/// several polygon colliders.
class PolygonCollider final : public Collider {
 public:
  [[nodiscard]] const std::vector<Vector2>& Points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  [[nodiscard]] std::string_view TypeName() const override { return "PolygonCollider"; }
  static void Describe(TypeBuilder<PolygonCollider>& t);

 protected:
  bool DescribeShape(const ShapeFrame& frame, ShapeGeometry& out, const char*& error) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
};

}  // namespace engine
