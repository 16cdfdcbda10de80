// Pools of pre-made, deactivated scene objects: the colony's cells and dead cells come from here and
// go back here, so nothing is created or destroyed during play.
#pragma once

#include <vector>

#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

/// Base of pooled things. Going back to the pool is only a deactivation: the object stays where it is.
class PooledObject : public engine::Component {
 public:
  void SetActive();
  /// After `delay` seconds (at once when delay <= 0): OnPoolDestroy(), then the object is deactivated.
  /// A delayed return is dropped if the object is deactivated before it comes due.
  void DestroyPoolObject(float delay);

  [[nodiscard]] std::string_view TypeName() const override { return "PooledObject"; }
  static void Describe(engine::TypeBuilder<PooledObject>& t);

 protected:
  virtual void OnPoolDestroy() {}

 private:
  engine::Routine DestroyAfter(float delay);
  void ReturnToPool();
};

/// Not a component: its owner keeps it. Copies are made from a live template object (usually an
/// inactive one in the same file) under `parent`.
///  - Construction makes `startCount` copies, each deactivated right after it is made, in order.
///  - GetPooledObject returns the first pooled object, in list order, that is not active in the
///    hierarchy (its own flag or an ancestor's off). With none: with enableGrow, a new copy under
///    `parent`, left active; without, null. The caller activates what it gets.
///  - A pooled object destroyed by someone else reads as absent and is skipped.
class ObjectPool {
 public:
  ObjectPool(PooledObject& obj, engine::SceneObject* parent, int startCount, bool canGrow);

  [[nodiscard]] PooledObject* GetPooledObject();
  [[nodiscard]] int Count() const { return static_cast<int>(pool.size()); }

  engine::Handle<PooledObject> pooledObject;
  int startObjectCount = 0;
  std::vector<engine::Handle<PooledObject>> pool;
  bool enableGrow = false;
  engine::Handle<engine::SceneObject> parent;

 private:
  PooledObject* MakeCopy();
};

}  // namespace game
