// Hierarchy, activation and component attachment of scene objects.
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
// Keeps the object tree consistent while nodes are switched, re-parented, reordered or moved, and
// passes the changes on to their components. SetActive and SetParent both end in RefreshActive,
// which caches whether a node and all its ancestors are on and has the World activate or
// deactivate components where that changed. Held objects update the same state, but their
// components hear nothing from here. This counter is shared by all Worlds and has no lock;
// ObserveMoves and the destructor keep it equal to the number of observing objects, and
// NotifyMoved relies on it to skip its walk.
int observerCount = 0;  // objects that watch moves; none means a move needs no subtree walk
}

SceneObject::SceneObject(World& world, Scene* scene, std::string name)
    : world_(world), scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  if (observeMoves_) --observerCount;
}

void SceneObject::ObserveMoves(bool observe) {
  if (observe == observeMoves_) return;
  observeMoves_ = observe;
  observerCount += observe ? 1 : -1;
}

void SceneObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "Layers run from 0 to 31");
  layer_ = std::clamp(layer, 0, 31);
}

// Under an inactive parent only activeSelf_ changes; the effect shows when the parent is activated
// and its RefreshActive reaches this object.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  // Children depend on this object only through the cached flag, so an unchanged flag means the
  // whole subtree can be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!held_) {
    // Index loops: a callback may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      // Components sit behind unique_ptr, so this reference survives a callback that grows the
      // vector.
      Component& c = *components_[i];
      if (now)
        world_.ComponentActivated(c);
      else
        world_.ComponentDeactivated(c, true);
      if (activeInHierarchy_ != now) return;  // a callback flipped this object back
    }
  }
  // Passes the member, not now: a child's callback may switch this object mid-loop, and the
  // remaining children then get the current state.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

// The component must not be null. Its owner is set before activation so that callbacks can already
// reach this object.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_ && !held_) world_.ComponentActivated(c);
}

// Takes the first child with a matching name at each step and does not backtrack: with two
// children named "Canvas", "Canvas/Fader" searches only the first. An empty path returns this
// object, and inactive objects are found too.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* child : at->children_)
      if (child->name_ == step) { next = child; break; }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

std::string SceneObject::Path() const {
  std::vector<const std::string*> names;
  for (const SceneObject* o = this; o; o = o->parent_) names.push_back(&o->name_);
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("SetParent: '" + Path() + "' cannot move under its own descendant '" + parent->Path() + "'");
    return;
  }
  // The world pose is read while the old parent is still linked, because the local values mean
  // something else under the new one.
  const Vector3 worldPos = transform_.Position();
  const Quaternion worldRot = transform_.Rotation();
  const Vector3 worldScale = transform_.LossyScale();

  // Must come before parent_ changes, since the old link tells which list holds this object.
  world_.DetachFromParentOrScene(*this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
  } else {
    scene_->roots_.push_back(this);
  }

  if (keepWorldPose) {
    if (parent) {
      const Transform& pt = parent->transform_;
      transform_.localPosition_ = pt.InverseTransformPoint(worldPos);
      transform_.localRotation_ = pt.Rotation().Inverse() * worldRot;
      const Vector3 ps = pt.LossyScale();
      // Divides the parent's scale out per axis: world 6 under a parent of 2 gives local 3. An
      // axis the parent flattens to 0 gets 0 instead of a division by zero.
      transform_.localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      transform_.localPosition_ = worldPos;
      transform_.localRotation_ = worldRot;
      transform_.localScale_ = worldScale;
    }
  }
  transform_.dirty_ = false;  // force the walk: the whole subtree's world poses may change
  transform_.MarkDirty();
  // Components learn of the new parent before any activation change that the move brings.
  NotifyParentChanged();
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  list.erase(it);
  // Clamped after the erase, so the index counts positions among the other siblings: in {A, B, C,
  // D}, moving A to 2 gives {B, C, A, D}, and 10 puts it last.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void SceneObject::NotifyParentChanged() {
  if (!held_)
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnParentChanged();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyParentChanged();
}

void SceneObject::NotifyMoved(SceneObject& origin) {
  if (observerCount == 0) return;
  if (observeMoves_ && !held_)
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnTransformMoved(origin);
  // The walk goes on below objects that do not observe, since a descendant may; origin stays the
  // object that was moved.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyMoved(origin);
}

// Updates the scene pointers only. Root lists name just the top object of a tree, and SetParent
// looks after those.
void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (SceneObject* child : children_) child->SetSceneRecursive(scene);
}

}  // namespace engine
