// Routine bookkeeping: slots with generations, start-ordered passes, and waits on other routines.
#include "engine/scene/routine_scheduler.h"

#include <cassert>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"

namespace engine {

// Float sums of frame times land a hair short of the exact wake time; this keeps a 1 s wait at 60 frames.
constexpr double kWakeSlack = 1e-6;

// The rethrow recovers the exception's type for the log. Returning normally then takes the
// coroutine to final_suspend, which sets finished, so Resume ends the routine as if it had run to
// its end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("A routine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Exception("A routine stopped on an unknown exception");
  }
}

// Stores an absolute wake time on the clock that Due reads for the same kind: a 0.5 s wait begun
// at 10.0 is due at 10.5.
void detail::SetWaitTime(Routine::promise_type& p, RoutineWait kind, double seconds) {
  p.wait = kind;
  p.waitPass = p.scheduler->PassSerial();
  p.wakeTime = p.scheduler->Now(kind == RoutineWait::Seconds) + seconds;
}

void detail::SetWaitTick(Routine::promise_type& p, RoutineWait kind) {
  p.wait = kind;
  p.waitPass = p.scheduler->PassSerial();
  p.waitTick = kind == RoutineWait::PhysicsStep ? p.scheduler->PhysicsTick() : p.scheduler->FrameTick();
}

bool detail::RoutineFinished(const RoutineScheduler* scheduler, RoutineHandle handle) {
  return !scheduler || !scheduler->IsRunning(handle);
}

// Leaves waitPass alone because Due ignores it for this kind: only Finish can turn the wait into
// Ready. waitersOnMe is not lowered when a waiter is stopped, so it may run high, which costs
// Finish a scan and nothing else.
void detail::WaitOnRoutine(Routine::promise_type& p, RoutineHandle awaited) {
  p.wait = RoutineWait::Routine;
  p.awaited = awaited;
  if (RoutineScheduler::Entry* e = p.scheduler->Find(awaited)) ++e->handle.promise().waitersOnMe;
}

bool Routine::await_suspend(Handle waiter) {
  RoutineScheduler& s = *waiter.promise().scheduler;
  Component* owner = nullptr;
  // Only the owner is kept from the entry, since Start may grow entries_ and leave e dangling. The
  // waiter's promise sits in its own coroutine frame and does not move.
  if (RoutineScheduler::Entry* e = s.Find(waiter.promise().self)) owner = e->owner;
  const RoutineHandle child = s.Start(std::move(*this), owner);
  if (!s.IsRunning(child)) return false;  // it ended at once: carry on without a pause
  detail::WaitOnRoutine(waiter.promise(), child);
  return true;
}

// Coroutine handles do not own their frames, so the started routines have to be destroyed
// explicitly.
RoutineScheduler::~RoutineScheduler() { StopAll(); }

double RoutineScheduler::Now(bool scaled) const { return scaled ? clock_.time() : clock_.unscaledTime(); }

// Takes over the frame, files it under a slot and runs it to its first wait. An empty routine
// gives a null handle, and the returned handle may already read as finished.
RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.push_back({});
  }
  Entry& e = entries_[slot];
  e.handle = h;
  e.owner = owner;
  e.ownerId = owner ? owner->Id() : ObjectId{};
  e.used = true;
  h.promise().scheduler = this;
  h.promise().self = {slot, e.generation};
  if (owner) ++owner->routineCount_;
  e.liveIndex = static_cast<uint32_t>(live_.size());
  live_.push_back(slot);
  // Copied before Resume, which may destroy the promise, or grow entries_ through a nested Start
  // and invalidate e.
  const RoutineHandle self = h.promise().self;
  Resume(slot);
  return self;
}

// The pointer is good only until the next Start, which may reallocate entries_. A handle kept past
// its routine's end fails the generation test even when the slot is in use again.
RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) {
  if (handle.slot == 0 || handle.slot >= entries_.size()) return nullptr;
  Entry& e = entries_[handle.slot];
  return e.used && e.generation == handle.generation ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
  return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Find(handle) != nullptr; }

void RoutineScheduler::Stop(RoutineHandle handle) {
  Entry* e = Find(handle);
  if (!e) return;
  // A coroutine may be destroyed only while suspended, so a running one is just flagged here and
  // Resume finishes it once control returns.
  if (e->handle.promise().running) {
    e->handle.promise().stopRequested = true;  // destroyed when it next suspends
    return;
  }
  Finish(handle.slot);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  // Finish zeroes entries of live_ without moving them, so the index stays valid, and the owner's
  // count ends the walk early.
  for (size_t i = 0; i < live_.size() && owner->routineCount_ > 0; ++i) {
    const uint32_t slot = live_[i];
    if (slot != 0 && entries_[slot].owner == owner) Stop({slot, entries_[slot].generation});
  }
}

void RoutineScheduler::StopAll() {
  for (size_t i = 0; i < live_.size(); ++i)
    if (live_[i] != 0) Finish(live_[i]);
  live_.clear();
  holes_ = 0;
}

void RoutineScheduler::Resume(uint32_t slot) {
  Routine::Handle h = entries_[slot].handle;
  Routine::promise_type& p = h.promise();
  // Cleared first so that whatever is set afterwards comes from this run. If it is still None when
  // resume returns, the routine suspended without a wait the scheduler knows, nothing could wake
  // it, and it is ended.
  p.wait = RoutineWait::None;
  p.until = nullptr;
  p.running = true;
  h.resume();
  p.running = false;
  if (p.finished || p.stopRequested || p.wait == RoutineWait::None) Finish(slot);
}

// Ends a routine: waiters on it become ready, its frame is destroyed and its slot freed.
void RoutineScheduler::Finish(uint32_t slot) {
  Entry& e = entries_[slot];
  // Taken before the generation changes, because waiters hold the old value in awaited. The waiter
  // count is likewise read before destroy frees the promise.
  const RoutineHandle self{slot, e.generation};
  const int waiters = e.handle.promise().waitersOnMe;
  // The owner may be gone by now, so its id must still resolve to the same pointer before the
  // count is touched.
  if (Component* owner = e.owner; owner && ObjectRegistry::Resolve(e.ownerId) == owner) --owner->routineCount_;
  e.handle.destroy();
  e.handle = {};
  e.owner = nullptr;
  e.used = false;
  if (++e.generation == 0) e.generation = 1;
  free_.push_back(slot);
  // A hole, not an erase: a pass may be walking live_ by index, and the other entries keep their
  // liveIndex and start order.
  live_[e.liveIndex] = 0;
  ++holes_;
  if (waiters > 0) {
    for (uint32_t s : live_) {
      if (s == 0) continue;
      Routine::promise_type& p = entries_[s].handle.promise();
      // readyPending_ makes RunPass sweep again, so a waiter placed earlier in live_ than the
      // routine it awaited still resumes in this pass.
      if (p.wait == RoutineWait::Routine && p.awaited == self) { p.wait = RoutineWait::Ready; readyPending_ = true; }
    }
  }
}

// A wait begun during the running pass is never due in it, so `WaitSeconds(0)` and re-waiting on the
// end of the frame cannot spin; only a routine that became ready (its awaited routine ended) can.
bool RoutineScheduler::Due(const Routine::promise_type& p, Pass pass) const {
  if (p.wait == RoutineWait::Ready) return true;
  // A wait begun between passes carries the last pass's serial, which the next outermost RunPass
  // exceeds, so it loses no time. One begun in pass 12 is first considered in pass 13.
  if (p.waitPass >= passSerial_) return false;
  switch (p.wait) {
    case RoutineWait::Ready: return true;
    case RoutineWait::PhysicsStep: return pass == Pass::Physics && physicsStep_ > p.waitTick;
    case RoutineWait::EndOfFrame: return pass == Pass::EndOfFrame;
    // The tick is needed besides the serial: a wait begun in a physics pass at frame 7 is refused
    // by the frame pass still at 7 and accepted at 8.
    case RoutineWait::NextFrame: return pass == Pass::Frame && frame_ > p.waitTick;
    case RoutineWait::Seconds: return pass == Pass::Frame && clock_.time() + kWakeSlack >= p.wakeTime;
    case RoutineWait::UnscaledSeconds: return pass == Pass::Frame && clock_.unscaledTime() + kWakeSlack >= p.wakeTime;
    case RoutineWait::Until: return pass == Pass::Frame && p.until && p.until();
    case RoutineWait::Routine:
    case RoutineWait::None: return false;
  }
  return false;
}

void RoutineScheduler::RunPass(Pass pass) {
  // A pass run from inside another shares its serial, so waits begun in the outer pass are not due
  // in the inner one either.
  if (passDepth_++ == 0) ++passSerial_;
  do {
    readyPending_ = false;
    const size_t count = live_.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
      const uint32_t slot = live_[i];
      if (slot == 0) continue;
      if (Due(entries_[slot].handle.promise(), pass)) Resume(slot);
    }
  } while (readyPending_);
  // Compacting shifts indices, so it waits until no pass is walking live_. With 10 entries it
  // takes 6 holes.
  if (--passDepth_ == 0 && holes_ > live_.size() / 2) CompactLive();
}

void RoutineScheduler::CompactLive() {
  size_t out = 0;
  for (const uint32_t slot : live_) {
    if (slot == 0) continue;
    // Finish finds its entry through liveIndex, so it must follow the move: {4, 0, 7} becomes {4,
    // 7} and slot 7 goes from index 2 to 1.
    entries_[slot].liveIndex = static_cast<uint32_t>(out);
    live_[out++] = slot;
  }
  live_.resize(out);
  holes_ = 0;
}

void RoutineScheduler::ResumePhysicsStep() { RunPass(Pass::Physics); }
void RoutineScheduler::ResumeFrame() { RunPass(Pass::Frame); }
void RoutineScheduler::ResumeEndOfFrame() { RunPass(Pass::EndOfFrame); }

}  // namespace engine
