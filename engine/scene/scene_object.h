// A scene object: a named node of the hierarchy with a transform, a tag, a layer and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0..31; the physics layer maps it to collision filtering.
  [[nodiscard]] int Layer() const { return layer_; }
  void SetLayer(int layer);

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] World& GetWorld() const { return world_; }
  [[nodiscard]] Scene* GetScene() const { return scene_; }

  // Activation.
  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy.
  [[nodiscard]] SceneObject* Parent() const { return parent_; }
  [[nodiscard]] const std::vector<SceneObject*>& Children() const { return children_; }
  [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] SceneObject* Child(int index) const { return children_.at(static_cast<size_t>(index)); }
  /// A descendant by a path of names, "Canvas/Fader"; null when any step is missing.
  [[nodiscard]] SceneObject* Find(std::string_view path) const;
  /// Moves under `parent` (null: to the scene's roots). Keeps the world pose, or the local one.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  [[nodiscard]] int SiblingIndex() const;
  void SetSiblingIndex(int index);
  [[nodiscard]] bool IsChildOf(const SceneObject& ancestor) const;  // true for itself too
  /// "Root/Child/Grandchild", for messages.
  [[nodiscard]] std::string Path() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  /// Adds a component made elsewhere (the data layer builds components by type name).
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  /// Searches this object, then its descendants depth first.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (SceneObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  /// Searches this object, then its ancestors.
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Components on this object hear OnTransformMoved when code moves it or an ancestor.
  void ObserveMoves(bool observe);
  [[nodiscard]] bool ObservesMoves() const { return observeMoves_; }

  [[nodiscard]] bool IsDestroyQueued() const { return destroyQueued_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  SceneObject(World& world, Scene* scene, std::string name);

  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  void NotifyParentChanged();
  void NotifyMoved(SceneObject& origin);
  void SetSceneRecursive(Scene* scene);

  World& world_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool observeMoves_ = false;
  bool destroyQueued_ = false;
  int slabIndex_ = -1;  // slot in the World's list of objects
  bool held_ = false;  // built by a load or instantiation whose lifecycle has not been released yet
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
