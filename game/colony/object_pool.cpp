// Pool filling, lookup of a free object, and the return of an object to its pool.
#include "game/colony/object_pool.h"

#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/scene/scene_object.h"

namespace game {

// Fills a pool with inactive copies of one template object and hands them out again and again.
// There is no free list: an object counts as free while it is inactive in the hierarchy, so
// activating it takes it and the deactivation in ReturnToPool gives it back. A caller must
// therefore activate what GetPooledObject returns before asking again, or it can get the same
// object twice.
void PooledObject::SetActive() { Owner().SetActive(true); }

void PooledObject::DestroyPoolObject(float delay) {
  if (delay > 0) {
    StartRoutine(DestroyAfter(delay));
    return;
  }
  ReturnToPool();
}

engine::Routine PooledObject::DestroyAfter(float delay) {
  co_await engine::WaitSeconds(delay);
  ReturnToPool();
}

void PooledObject::ReturnToPool() {
  // The hook runs while the object is still active, before the deactivation makes it available
  // again.
  OnPoolDestroy();
  Owner().SetActive(false);
}

void PooledObject::Describe(engine::TypeBuilder<PooledObject>& t) {
  t.Operation("SetActive", &PooledObject::SetActive);
  t.Operation("DestroyPoolObject", &PooledObject::DestroyPoolObject);
}

ObjectPool::ObjectPool(PooledObject& obj, engine::SceneObject* parent_, int startCount, bool canGrow)
    : pooledObject(&obj), startObjectCount(startCount), enableGrow(canGrow), parent(parent_) {
  if (startCount > 0) pool.reserve(static_cast<size_t>(startCount));
  for (int i = 0; i < startCount; ++i) {
    PooledObject* made = MakeCopy();
    if (!made) break;  // the reason is in the log; a second try would fail alike
    made->Owner().SetActive(false);
    pool.emplace_back(made);
  }
}

PooledObject* ObjectPool::MakeCopy() {
  PooledObject* source = pooledObject.Get();
  if (!source) {
    engine::Log::Error("ObjectPool: its template object is gone; no copy made");
    return nullptr;
  }
  engine::SceneObject* copy = engine::Instantiate(source->Owner(), parent.Get());
  if (!copy) return nullptr;  // Instantiate logged which class cannot be copied
  PooledObject* pooled = copy->GetComponent<PooledObject>();
  if (!pooled) engine::Log::Error("ObjectPool: the copy of '" + source->Owner().Path() + "' has no pooled component");
  return pooled;
}

PooledObject* ObjectPool::GetPooledObject() {
  for (const engine::Handle<PooledObject>& h : pool)
    if (PooledObject* p = h.Get(); p && !p->Owner().ActiveInHierarchy()) return p;
  // A pool that may not grow ends here with null; otherwise the new copy joins the list already
  // active and is reused once deactivated.
  if (!enableGrow) return nullptr;
  PooledObject* made = MakeCopy();
  if (made) {
    made->Owner().SetActive(true);
    pool.emplace_back(made);
  }
  return made;
}

}  // namespace game
