// A tween's options and callbacks, set through its handle; an inactive handle changes nothing.
#include "engine/tween/tween_handle.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_slot.h"

namespace engine {
namespace {

// Turns handle calls into changes on a pooled slot. Each call looks up the system by id, then the
// slot by index and generation, and does nothing to the tween when either lookup fails. Options
// return the same handle, so they chain. Kill and the From overloads go on into the system, which
// may run the tween's accessors or callbacks before returning.
const char* ValueName(TweenValue v) {
  switch (v) {
    case TweenValue::Float: return "float";
    case TweenValue::Vector2: return "Vector2";
    case TweenValue::Vector3: return "Vector3";
    case TweenValue::Color: return "Color";
  }
  return "?";
}

}  // namespace

bool TweenHandle::IsActive() const {
  TweenSystem* system = TweenSystem::FromId(system_);
  return system && system->Find(*this);
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  if (TweenSystem* system = TweenSystem::FromId(system_))
    if (auto* s = system->Find(*this)) s->onComplete.push_back(std::move(fn));
  return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenSystem* system = TweenSystem::FromId(system_))
    if (auto* s = system->Find(*this)) {
      s->ease = ease;
      // Turns off a curve set earlier, as SetCurve overrides an ease: the last of the two calls
      // wins.
      s->useCurve = false;
    }
  return *this;
}

TweenHandle TweenHandle::SetEase(std::string_view name) const {
  const std::optional<Ease> ease = EaseFromName(name);
  if (!ease) Log::Error("Tween: there is no ease named \"" + std::string(name) + "\"; the tween runs Linear");
  // Going through the other overload even for an unknown name means a curve set earlier is
  // switched off as well.
  return SetEase(ease.value_or(Ease::Linear));
}

TweenHandle TweenHandle::SetCurve(const Curve& curve) const {
  if (TweenSystem* system = TweenSystem::FromId(system_))
    if (auto* s = system->Find(*this)) {
      // The slot holds its own copy, so the caller's curve may go away or change afterwards.
      s->curve = curve;
      s->useCurve = true;
    }
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenSystem* system = TweenSystem::FromId(system_))
    if (auto* s = system->Find(*this)) {
      // The finite test also refuses NaN and infinity; with an infinite delay the tween would
      // never start.
      if (seconds >= 0 && std::isfinite(seconds)) {
        s->delay = seconds;
      } else {
        Log::Error("Tween: the delay must be 0 or more seconds, got " + std::to_string(seconds) + "; using 0");
        s->delay = 0;
      }
    }
  return *this;
}

TweenHandle TweenHandle::SetPhysicsStepped(bool stepped) const {
  // Passing false selects Frame whatever the clock was, so it also undoes SetUnscaled(true).
  if (TweenSystem* system = TweenSystem::FromId(system_))
    if (auto* s = system->Find(*this)) system->SwitchClock(*s, stepped ? TweenClock::PhysicsStep : TweenClock::Frame);
  return *this;
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) const {
  if (TweenSystem* system = TweenSystem::FromId(system_))
    if (auto* s = system->Find(*this)) system->SwitchClock(*s, unscaled ? TweenClock::UnscaledFrame : TweenClock::Frame);
  return *this;
}

// All value types travel as a Vector4 with unused parts 0; the type tag lets FromValue refuse a
// mismatch.
TweenHandle TweenHandle::From(float value) const { return FromValue(static_cast<uint8_t>(TweenValue::Float), {value, 0, 0, 0}); }
TweenHandle TweenHandle::From(Vector2 value) const {
  return FromValue(static_cast<uint8_t>(TweenValue::Vector2), {value.x, value.y, 0, 0});
}
TweenHandle TweenHandle::From(Vector3 value) const {
  return FromValue(static_cast<uint8_t>(TweenValue::Vector3), {value.x, value.y, value.z, 0});
}
TweenHandle TweenHandle::From(Color value) const {
  return FromValue(static_cast<uint8_t>(TweenValue::Color), {value.r, value.g, value.b, value.a});
}

TweenHandle TweenHandle::FromValue(uint8_t type, Vector4 value) const {
  TweenSystem* system = TweenSystem::FromId(system_);
  TweenSystem::Slot* s = system ? system->Find(*this) : nullptr;
  if (!s) return *this;
  const auto given = static_cast<TweenValue>(type);
  if (given != s->value) {
    Log::Error(std::string("Tween: From got a ") + ValueName(given) + " for a tween of " + ValueName(s->value) +
               " values; pass the tween's own value type");
    return *this;
  }
  // Stored before the write, because WriteValue can run a setter that ends this tween. With
  // hasFrom set, TakeStart will not read the target later. The value shows at once, even while a
  // delay is still running.
  s->from = value;
  s->hasFrom = true;
  system->WriteValue(index_, value);
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  // The system's Kill takes a bare index, so Find must first confirm that the slot still belongs
  // to this handle's tween.
  if (TweenSystem* system = TweenSystem::FromId(system_))
    if (system->Find(*this)) system->Kill(index_, complete);
}

}  // namespace engine
