// The base of every behaviour that lives on a scene object, and the order in which the engine calls it.
#pragma once

#include <string_view>

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

/// Lifecycle, as the World calls it:
///  - OnCreated: once, when the object is first active in the hierarchy (at once for an active object,
///    after the data of a loaded scene or template is in place). Fields are set; other objects may
///    not have run OnCreated yet.
///  - OnEnabled / OnDisabled: each time the component becomes enabled and active in the hierarchy, or
///    stops being so. OnEnabled follows OnCreated directly. Add handlers here, remove them here.
///  - OnFirstRun: once, before the component's first physics step or frame step.
///  - OnPhysicsStep: every physics step (0.02 s of scaled time by default), before the physics
///    simulation of that step.
///  - OnFrame: every frame. OnAfterFrame: every frame, after every OnFrame, routine and tween.
///  - OnTriggerEntered/Stayed/Exited, OnCollisionBegan/Ended: after the simulation of a physics step, for the
///    colliders on this object and on the objects whose body is this object's.
///  - OnAppPause(paused), OnAppQuit: the application went to the background and back, or quits.
///  - OnDestroyed: once, at the end of the frame in which Destroy was called (after OnDisabled).
///  - OnParentChanged: this object or an ancestor got a new parent.
///  - OnTransformMoved: only for objects with ObserveMoves(): code set the pose of `origin`, which is
///    this object or one of its ancestors.
/// Deactivating or destroying the object stops the component's routines; disabling it does not.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  [[nodiscard]] SceneObject& Owner() const { return *owner_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] World& GetWorld() const;

  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  [[nodiscard]] bool IsActiveAndEnabled() const;

  /// Starts a routine owned by this component; it runs up to its first wait inside this call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// The class name, for logs: the C++ class name unless a class says otherwise.
  [[nodiscard]] virtual std::string_view TypeName() const;

 protected:
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFirstRun() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnDestroyed() {}
  virtual void OnParentChanged() {}
  virtual void OnTransformMoved(SceneObject& /*origin*/) {}

 public:
  // Called by the physics layer; public so it can reach them without friendship.
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  virtual void OnTriggerStayed(Collider& /*other*/) {}
  virtual void OnTriggerExited(Collider& /*other*/) {}
  virtual void OnCollisionBegan(const Collision& /*collision*/) {}
  virtual void OnCollisionEnded(const Collision& /*collision*/) {}

 private:
  friend class SceneObject;
  friend class World;
  friend class RoutineScheduler;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool firstRunDone_ = false;
  bool live_ = false;          // OnEnabled ran and OnDisabled has not
  bool destroyQueued_ = false;
  int activeIndex_ = -1;       // slot in the World's list of live components
  int firstRunIndex_ = -1;     // slot in the World's first-run queue
  int routineCount_ = 0;
};

}  // namespace engine
