// Where a scene object is: a local pose relative to its parent, and the world pose derived from it.
#pragma once

#include "engine/core/math.h"

namespace engine {

class SceneObject;

/// Part of every SceneObject (never created alone). The world pose is cached and recomputed lazily
/// after the object or one of its ancestors moved.
///
/// A pose set by code tells the object's observed components (physics bodies and colliders) through
/// Component::OnTransformMoved; a pose written by the physics sync (inside a MoveQuietly scope) does not.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] SceneObject& Object() const { return owner_; }
  [[nodiscard]] Transform* Parent() const;

  // Local pose.
  [[nodiscard]] Vector3 LocalPosition() const { return localPosition_; }
  [[nodiscard]] Quaternion LocalRotation() const { return localRotation_; }
  [[nodiscard]] Vector3 LocalScale() const { return localScale_; }
  [[nodiscard]] Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion r);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  void SetLocalPose(Vector3 p, Quaternion r);

  // World pose.
  [[nodiscard]] Vector3 Position() const;
  [[nodiscard]] Quaternion Rotation() const;
  [[nodiscard]] Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  /// The world scale, as the product of the local scales (exact without rotated non-uniform scales).
  [[nodiscard]] Vector3 LossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion r);
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  void SetPositionAndRotation(Vector3 p, Quaternion r);
  void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }

  [[nodiscard]] const Matrix4x4& LocalToWorld() const;
  [[nodiscard]] Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  [[nodiscard]] Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint3x4(local); }
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
  [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  [[nodiscard]] Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
  [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3::Up(); }
  [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3::Right(); }

  /// While alive, pose changes do not notify observers (the physics sync writes through this).
  class MoveQuietly {
   public:
    MoveQuietly() { ++quietDepth_; }
    ~MoveQuietly() { --quietDepth_; }
    MoveQuietly(const MoveQuietly&) = delete;
    MoveQuietly& operator=(const MoveQuietly&) = delete;
  };

 private:
  friend class SceneObject;
  void Changed();          // the local pose changed: dirty the subtree, tell observers
  void MarkDirty();        // world caches of this subtree are stale
  void UpdateWorld() const;

  SceneObject& owner_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};

  mutable Matrix4x4 localToWorld_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable bool dirty_ = true;

  static inline int quietDepth_ = 0;
};

}  // namespace engine
