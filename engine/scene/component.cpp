// Component plumbing: enabling, routines, and the path back to the object and the World.
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/world.h"

namespace engine {

Component::~Component() = default;

std::string_view Component::TypeName() const {
  // Demangled once per class and kept, so log lines name "game::Mushroom" rather than a mangled symbol.
  static std::unordered_map<std::type_index, std::string> names;
  const std::type_index type(typeid(*this));
  auto it = names.find(type);
  if (it == names.end()) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    it = names.emplace(type, status == 0 && demangled ? demangled : type.name()).first;
    std::free(demangled);
  }
  return it->second;
}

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
