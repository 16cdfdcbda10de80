// World poses are cached per transform and recomputed on demand after a change above or at it.
#include "engine/scene/transform.h"

#include "engine/scene/scene_object.h"

namespace engine {

// Turns edits of a local pose into world poses. Setters write local fields only, world setters
// first converting into the parent's space, and then call Changed, which marks the subtree stale
// and notifies the owner. World getters go through UpdateWorld, which brings the ancestors up to
// date before this transform.
Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Changed();
}

void Transform::SetLocalRotation(Quaternion r) {
  localRotation_ = r;
  Changed();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Changed();
}

void Transform::SetLocalPose(Vector3 p, Quaternion r) {
  localPosition_ = p;
  localRotation_ = r;
  Changed();
}

Vector3 Transform::Position() const {
  const Matrix4x4& m = LocalToWorld();
  return {m.m[12], m.m[13], m.m[14]};
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPosition(Vector3 p) {
  const Transform* parent = Parent();
  // With an unrotated parent at (10,0,0) of scale 2, world (14,0,0) becomes local (2,0,0).
  localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(Quaternion r) {
  const Transform* parent = Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left; swapping the
  // factors gives a different rotation.
  localRotation_ = parent ? parent->Rotation().Inverse() * r : r;
  Changed();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
  localRotation_ = parent ? parent->Rotation().Inverse() * r : r;
  Changed();
}

const Matrix4x4& Transform::LocalToWorld() const {
  UpdateWorld();
  return localToWorld_;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return LocalToWorld().Inverse().MultiplyPoint3x4(world);
}

void Transform::Changed() {
  MarkDirty();
  // Only the notification is silenced: caches are marked stale before this test, so world getters
  // stay right inside a quiet scope.
  if (quietDepth_ == 0) owner_.NotifyMoved(owner_);
}

// A dirty transform has only dirty descendants, so the walk stops at the first one already dirty.
void Transform::MarkDirty() {
  if (dirty_) return;
  dirty_ = true;
  for (SceneObject* child : owner_.Children()) child->transform().MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (const Transform* parent = Parent()) {
    // Updating the parent first keeps the rule MarkDirty relies on: a current child under a dirty
    // parent would be missed by the next walk and keep a stale pose.
    parent->UpdateWorld();
    localToWorld_ = parent->localToWorld_ * local;
    worldRotation_ = parent->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(parent->worldScale_, localScale_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

}  // namespace engine
