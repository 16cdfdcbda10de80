// Stepping the pooled tweens: start values, easing, completion with the leftover time, target deaths.
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween_slot.h"

namespace engine {
namespace {

// Frame and step times are floats summed in doubles; 48 frames of 1/60 s land a hair off 0.8 s.
constexpr double kTimeSlack = 1e-6;

// Systems by id, so a handle kept past its World reads inactive instead of dangling.
std::vector<TweenSystem*>& Systems() {
  // Entries are set to null but not removed, so an id keeps its position and is not given to a
  // later system.
  static std::vector<TweenSystem*> systems;
  return systems;
}

Vector4 Pack(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Vector3 AsVector3(Vector4 v) { return {v.x, v.y, v.z}; }

float CheckedSeconds(float seconds, const char* what) {
  // Any comparison with NaN is false, so NaN lands in the error path along with negative and
  // infinite values.
  if (seconds >= 0 && std::isfinite(seconds)) return seconds;
  Log::Error(std::string("Tween: the ") + what + " must be 0 or more seconds, got " + std::to_string(seconds) +
             "; using 0");
  return 0;
}

}  // namespace

// The id is the position in the list plus one: the first system gets 1, leaving 0 for the null
// handle.
TweenSystem::TweenSystem(World& world) : world_(world), id_(static_cast<uint32_t>(Systems().size() + 1)) {
  Systems().push_back(this);
  // Set here too, since the system may be made in mid-frame, before its BeginFrame hook has run
  // once.
  frameTime_ = world.GetClock().time();
  hooks_[0] = world.AddHook(FrameHook::BeginFrame, [this] { frameTime_ = world_.GetClock().time(); });
  hooks_[1] = world.AddHook(FrameHook::BeforeSimulation, [this] { Step(true); });
  hooks_[2] = world.AddHook(FrameHook::AfterRoutines, [this] { Step(false); });
}

TweenSystem::~TweenSystem() {
  // The hooks capture this, so they must go before the object does. The null entry then makes
  // FromId fail for handles that outlive the system.
  for (World::HookId hook : hooks_) world_.RemoveHook(hook);
  Systems()[id_ - 1] = nullptr;
}

TweenSystem* TweenSystem::FromId(uint32_t id) {
  const auto& systems = Systems();
  return id >= 1 && id <= systems.size() ? systems[id - 1] : nullptr;
}

TweenSystem::Slot* TweenSystem::Find(const TweenHandle& handle) {
  if (handle.index_ >= slots_.size()) return nullptr;
  Slot& s = *slots_[handle.index_];
  // Release raises the generation: a handle made at generation 1 no longer matches once the slot
  // is at 2, even if a new tween lives there.
  return s.live && s.generation == handle.generation_ ? &s : nullptr;
}

double TweenSystem::Now(TweenClock clock) const {
  const Clock& c = world_.GetClock();
  switch (clock) {
    // Inside a physics step, Frame tweens are dated by the time stored at BeginFrame instead of
    // what time() gives there.
    case TweenClock::Frame: return c.InPhysicsStep() ? frameTime_ : c.time();
    case TweenClock::UnscaledFrame: return c.unscaledTime();
    case TweenClock::PhysicsStep: return c.fixedTime();
  }
  return c.time();
}

// --- Making tweens -----------------------------------------------------------------------------------

TweenSystem::Slot& TweenSystem::Allocate(uint32_t& index) {
  // Reuses the slot freed last and grows the pool only when none is free. Slots are boxed, so
  // references to them survive that growth.
  if (free_.empty()) {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<Slot>());
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Slot& s = *slots_[index];
  // The generation is deliberately not reset, as it tells this tween from earlier ones in the
  // slot. Fields not reset here are filled by the makers and Begin, or were left clean by Recycle.
  s.live = true;
  s.started = s.hasFrom = s.useCurve = false;
  s.clock = TweenClock::Frame;
  s.ease = Ease::Linear;
  s.delay = 0;
  s.hasOwner = false;
  s.owner = {};
  ++activeCount_;
  return s;
}

TweenHandle TweenSystem::Begin(uint32_t index, Object* owner, float duration) {
  Slot& s = *slots_[index];
  s.hasOwner = owner != nullptr;
  s.owner = owner ? owner->Id() : ObjectId{};
  s.duration = CheckedSeconds(duration, "duration");
  // Made in a completion callback: the time since the finished tween ended is already spent.
  const double spent = carry_.active ? Now(carry_.clock) - carry_.time : 0.0;
  // If the finished tween ended at 2.00 and its clock now reads 2.01, spent is 0.01 and the new
  // tween starts 0.01 s in the past. Outside completion callbacks spent is 0.
  s.startTime = Now(s.clock) - spent;
  running_.push_back({index, s.generation});
  return TweenHandle(id_, index, s.generation);
}

TweenHandle TweenSystem::MakeTransform(SceneObject& target, TweenTarget kind, Vector3 to, float duration) {
  // Checked before Allocate, so a refusal leaves no slot to give back.
  if (&target.GetWorld() != &world_) {
    Log::Error("Tween: '" + target.Path() + "' belongs to another World; tween it through its own World");
    return {};
  }
  uint32_t index = 0;
  Slot& s = Allocate(index);
  s.target = kind;
  s.value = TweenValue::Vector3;
  s.to = Pack(to);
  s.get = nullptr;
  s.set = nullptr;
  return Begin(index, &target, duration);
}

TweenHandle TweenSystem::Move(SceneObject& target, Vector3 to, float duration) {
  return MakeTransform(target, TweenTarget::Position, to, duration);
}

TweenHandle TweenSystem::MoveLocal(SceneObject& target, Vector3 to, float duration) {
  return MakeTransform(target, TweenTarget::LocalPosition, to, duration);
}

TweenHandle TweenSystem::Scale(SceneObject& target, Vector3 to, float duration) {
  return MakeTransform(target, TweenTarget::LocalScale, to, duration);
}

TweenHandle TweenSystem::MakeAccessor(Object* owner, TweenValue value, std::function<Vector4()> get,
                                      std::function<void(Vector4)> set, Vector4 to, float duration) {
  uint32_t index = 0;
  Slot& s = Allocate(index);
  s.target = TweenTarget::Accessor;
  s.value = value;
  s.to = to;
  s.get = std::move(get);
  s.set = std::move(set);
  return Begin(index, owner, duration);
}

TweenHandle TweenSystem::MoveScreen(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                                    Vector2 to, float duration) {
  // Must be tested before wrapping: a lambda around an empty function makes a std::function that
  // is not empty, and the mistake would show only when the tween steps.
  if (!get || !set) {
    Log::Error("Tween: MoveScreen needs both a getter and a setter");
    return {};
  }
  return MakeAccessor(
      owner, TweenValue::Vector2, [g = std::move(get)] { const Vector2 v = g(); return Vector4(v.x, v.y, 0, 0); },
      [s = std::move(set)](Vector4 v) { s({v.x, v.y}); }, {to.x, to.y, 0, 0}, duration);
}

TweenHandle TweenSystem::Color(Object* owner, std::function<engine::Color()> get,
                               std::function<void(engine::Color)> set, engine::Color to, float duration) {
  if (!get || !set) {
    Log::Error("Tween: Color needs both a getter and a setter");
    return {};
  }
  return MakeAccessor(
      owner, TweenValue::Color, [g = std::move(get)] { const engine::Color c = g(); return Vector4(c.r, c.g, c.b, c.a); },
      [s = std::move(set)](Vector4 v) { s({v.x, v.y, v.z, v.w}); }, {to.r, to.g, to.b, to.a}, duration);
}

TweenHandle TweenSystem::Float(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                               float duration) {
  if (!get || !set) {
    Log::Error("Tween: Float needs both a getter and a setter");
    return {};
  }
  return MakeAccessor(
      owner, TweenValue::Float, [g = std::move(get)] { return Vector4(g(), 0, 0, 0); },
      [s = std::move(set)](Vector4 v) { s(v.x); }, {to, 0, 0, 0}, duration);
}

TweenHandle TweenSystem::Float(float from, float to, float duration, std::function<void(float)> onUpdate,
                               Object* owner) {
  if (!onUpdate) {
    Log::Error("Tween: a Float from-to tween needs an update callback");
    return {};
  }
  TweenHandle h = MakeAccessor(owner, TweenValue::Float, nullptr, [s = std::move(onUpdate)](Vector4 v) { s(v.x); },
                               {to, 0, 0, 0}, duration);
  Slot& s = *slots_[h.index_];
  // The getter is null here, so hasFrom must be set before the first step; otherwise TakeStart
  // would call it. Making a tween runs no accessor, so setting it after MakeAccessor is early
  // enough.
  s.from = {from, 0, 0, 0};
  s.hasFrom = true;
  return h;
}

// --- Stepping ----------------------------------------------------------------------------------------

void TweenSystem::Step(bool physicsPass) {
  // Tweens made during the pass are appended and stepped in it too (they may carry leftover time).
  for (size_t i = 0; i < running_.size(); ++i) {
    // Copied, because a callback that makes a tween can reallocate running_. The same growth is
    // why the loop uses an index and not iterators.
    const Entry e = running_[i];
    const Slot& s = *slots_[e.index];
    // Skips tweens that ended earlier in the pass. If the slot is already reused, its new tween
    // has an entry of its own.
    if (!s.live || s.generation != e.generation) continue;
    if ((s.clock == TweenClock::PhysicsStep) != physicsPass) continue;
    Advance(e.index);
  }
  // Dead entries are removed only after the loop, so positions do not shift while it runs.
  std::erase_if(running_, [this](const Entry& e) {
    const Slot& s = *slots_[e.index];
    return !s.live || s.generation != e.generation;
  });
}

void TweenSystem::Advance(uint32_t index) {
  Slot& s = *slots_[index];
  if (s.hasOwner && !ObjectRegistry::Resolve(s.owner)) {
    Release(index);  // the target is gone: no value, no callbacks
    return;
  }
  const double elapsed = Now(s.clock) - s.startTime;
  // The slack lets a tween start or end on the step meant for it when summed times fall just
  // short.
  if (elapsed + kTimeSlack < s.delay) return;
  // False means the tween ended while its getter ran, so the slot must not be stepped further.
  if (!s.started && !TakeStart(index)) return;
  const double length = static_cast<double>(s.delay) + s.duration;
  // A zero duration always ends here, since the delay check above has passed and length equals the
  // delay; the division below never sees 0.
  if (elapsed + kTimeSlack >= length) {
    // The planned end is passed, not the current time. With a start at 10.0 and a length of 0.8, a
    // step at 10.81 reports 10.8, and a tween made in a callback begins with 0.01 s already spent.
    if (Write(index, 1.0f)) Complete(index, s.startTime + length);
    return;
  }
  // With delay 0.2 and duration 0.8, an elapsed time of 0.6 gives progress 0.5.
  Write(index, static_cast<float>((elapsed - s.delay) / s.duration));
}

bool TweenSystem::TakeStart(uint32_t index) {
  Slot& s = *slots_[index];
  s.started = true;
  // A given start is kept. Otherwise the target is read now, after the delay, so changes made to
  // it during the delay count.
  if (s.hasFrom) return true;
  switch (s.target) {
    case TweenTarget::Position: s.from = Pack(TargetObject(s)->transform().Position()); return true;
    case TweenTarget::LocalPosition: s.from = Pack(TargetObject(s)->transform().LocalPosition()); return true;
    case TweenTarget::LocalScale: s.from = Pack(TargetObject(s)->transform().LocalScale()); return true;
    case TweenTarget::Accessor: break;
  }
  return CallUser(index, [&s] { s.from = s.get(); });
}

SceneObject* TweenSystem::TargetObject(const Slot& s) {
  // The cast holds only for transform tweens, whose owner MakeTransform takes as a SceneObject.
  // The result is null once the owner is gone, so callers check that first.
  return static_cast<SceneObject*>(ObjectRegistry::Resolve(s.owner));
}

bool TweenSystem::Write(uint32_t index, float progress) {
  Slot& s = *slots_[index];
  // Progress 1 need not give p of 1: a curve that returns 0 there finishes the tween on its start
  // value. From 2 to 10, p of 0.5 gives 6 and p of 1.25 overshoots to 12.
  const float p = s.useCurve ? s.curve.Evaluate(progress) : Evaluate(s.ease, progress);
  // The end value exactly, not a lerp a rounding away from it.
  return WriteValue(index, p == 1.0f ? s.to : s.from + (s.to - s.from) * p);
}

bool TweenSystem::WriteValue(uint32_t index, Vector4 v) {
  Slot& s = *slots_[index];
  // Checked again although Advance did so, because a getter may have destroyed the owner since,
  // and From comes here directly. False tells the caller that the tween is over.
  if (s.hasOwner && !ObjectRegistry::Resolve(s.owner)) {
    Release(index);
    return false;
  }
  if (s.target == TweenTarget::Accessor) return CallUser(index, [&s, v] { s.set(v); });
  SceneObject* o = TargetObject(s);
  switch (s.target) {
    case TweenTarget::Position: o->transform().SetPosition(AsVector3(v)); break;
    case TweenTarget::LocalPosition: o->transform().SetLocalPosition(AsVector3(v)); break;
    case TweenTarget::LocalScale: o->transform().SetLocalScale(AsVector3(v)); break;
    case TweenTarget::Accessor: break;
  }
  return true;
}

template <class Fn>
bool TweenSystem::CallUser(uint32_t index, Fn&& fn) {
  Slot& s = *slots_[index];  // boxed: stays put however the pool grows meanwhile
  // While the count is above 0, Release leaves the slot's functions alone. Without it, a setter
  // that kills its own tween would destroy the std::function it is running in.
  ++s.calling;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(std::string("Tween: an accessor threw, the tween stops: ") + e.what());
    Release(index);
  }
  --s.calling;
  if (s.live) return true;
  // Does the recycling that Release put off. In nested calls only the outermost one reaches 0, so
  // the slot enters the free list once.
  if (s.calling == 0) Recycle(index);
  return false;
}

void TweenSystem::Complete(uint32_t index, double endTime) {
  Slot& s = *slots_[index];
  std::vector<std::function<void()>> callbacks = std::move(s.onComplete);
  s.onComplete.clear();
  // Saved because a callback may complete another tween with Kill(true), which sets its own carry;
  // the outer one must be back for the callbacks that follow.
  const Carry outer = carry_;
  carry_ = {true, s.clock, endTime};
  ++s.calling;
  // Released before the callbacks, so they see the handle as inactive and cannot add to it or kill
  // it again. The raised count keeps the slot from being handed to tweens they make.
  Release(index);
  for (auto& fn : callbacks) {
    if (!fn) continue;
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Exception(std::string("Tween: a completion callback threw: ") + e.what());
    }
  }
  carry_ = outer;
  // Destroys the callbacks but keeps the vector's capacity. The slot must still be out of the
  // pool, or this hand-back would overwrite a new tween's callbacks.
  callbacks.clear();
  s.onComplete = std::move(callbacks);  // keep the buffer for the slot's next tween
  if (--s.calling == 0) Recycle(index);
}

void TweenSystem::Kill(uint32_t index, bool complete) {
  Slot& s = *slots_[index];
  // With a dead owner, completing falls back to a plain stop: no value is written and no callback
  // runs.
  if (!complete || (s.hasOwner && !ObjectRegistry::Resolve(s.owner))) {
    Release(index);
    return;
  }
  // The start is needed even for a jump to the end, as a curve may not finish on 1. A remaining
  // delay is skipped.
  if (!s.started && !TakeStart(index)) return;
  // The end is the present moment, so tweens made in the callbacks start with no time spent.
  if (Write(index, 1.0f)) Complete(index, Now(s.clock));
}

void TweenSystem::SwitchClock(Slot& s, TweenClock clock) {
  // The clocks need not show the same time, so the elapsed time is carried over, not the start.
  // With 0.3 s elapsed and the new clock at 50.0, the start becomes 49.7.
  const double elapsed = Now(s.clock) - s.startTime;
  s.clock = clock;
  s.startTime = Now(clock) - elapsed;
}

void TweenSystem::Release(uint32_t index) {
  Slot& s = *slots_[index];
  // A second release does nothing, so activeCount_ drops once per tween. Raising the generation
  // makes handles and running_ entries stale at once.
  if (!s.live) return;
  s.live = false;
  ++s.generation;
  --activeCount_;
  if (s.calling == 0) Recycle(index);
}

void TweenSystem::Recycle(uint32_t index) {
  Slot& s = *slots_[index];
  // Drop what the callbacks hold now, not when the slot is next used.
  s.get = nullptr;
  s.set = nullptr;
  s.onComplete.clear();
  // Must run once per released tween and only when calling is 0; a slot listed twice would be
  // shared by two tweens.
  free_.push_back(index);
}

}  // namespace engine
