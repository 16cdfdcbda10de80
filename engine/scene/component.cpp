// Component plumbing: enabling, routines, and the path back to the object and the World.
#include "engine/scene/component.h"

#include "engine/scene/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->ActiveInHierarchy() || owner_->held_) return;
  if (enabled)
    owner_->GetWorld().ComponentActivated(*this);
  else
    owner_->GetWorld().ComponentDeactivated(*this, false);
}

bool Component::IsActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { GetWorld().Routines().Stop(handle); }

void Component::StopAllRoutines() {
  if (routineCount_ > 0) GetWorld().Routines().StopAllOf(this);
}

}  // namespace engine
