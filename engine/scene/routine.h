// Timed sequences as C++20 coroutines, stepped by the World once per frame (and per physics step).
//
//   Routine Fader::A_FadeIn(float duration) {
//     for (float t = 0; t < duration; t += GameClock().deltaTime) { Apply(t / duration); co_await NextFrame(); }
//     co_await WaitSeconds(0.5f);
//     co_await OtherStep();                 // runs a nested routine and resumes when it ends
//   }
//   auto handle = StartRoutine(A_FadeIn(1.0f));   // runs up to its first wait inside this call
//
// - Write routines as member functions taking their arguments by value; a lambda that is itself a
//   coroutine must not capture (the captures die with the lambda, not with the routine).
// - Stopping a routine destroys it without running its remaining steps; waiters on it resume.
// - An exception thrown inside a routine is logged and ends that routine only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

/// Names a started routine; stays safe to use after the routine ended (it then reads as finished).
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  [[nodiscard]] constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWait : uint8_t { None, NextFrame, Seconds, UnscaledSeconds, PhysicsStep, EndOfFrame, Routine, Until, Ready };

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineHandle self;
    RoutineWait wait = RoutineWait::None;
    double wakeTime = 0;     // Seconds / UnscaledSeconds
    uint64_t waitTick = 0;   // frame or physics-step count when the wait began
    uint64_t waitPass = 0;   // the scheduler pass in which the wait began
    RoutineHandle awaited;   // Routine
    std::function<bool()> until;
    int waitersOnMe = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { finished = true; return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  ~Routine() { Reset(); }

  /// Hands the coroutine over to a scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

  // `co_await Child()` inside a routine: start the child on the same owner and wait for its end.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle waiter);
  void await_resume() const noexcept {}

 private:
  void Reset() { if (handle_) handle_.destroy(); handle_ = {}; }
  Handle handle_;
};

namespace detail {
void SetWaitTime(Routine::promise_type& p, RoutineWait kind, double seconds);
void SetWaitTick(Routine::promise_type& p, RoutineWait kind);
bool RoutineFinished(const RoutineScheduler* scheduler, RoutineHandle handle);
void WaitOnRoutine(Routine::promise_type& p, RoutineHandle awaited);
}  // namespace detail

/// Resume in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWaitTick(h.promise(), RoutineWait::NextFrame); }
  void await_resume() const noexcept {}
};

/// Resume once `seconds` of scaled game time have passed (a time scale of 0 holds it).
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWaitTime(h.promise(), RoutineWait::Seconds, seconds); }
  void await_resume() const noexcept {}
};

/// Resume once `seconds` of real time have passed, whatever the time scale.
struct WaitUnscaledSeconds {
  float seconds;
  explicit WaitUnscaledSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWaitTime(h.promise(), RoutineWait::UnscaledSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

/// Resume in the next physics step, before the simulation.
struct WaitPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWaitTick(h.promise(), RoutineWait::PhysicsStep); }
  void await_resume() const noexcept {}
};

/// Resume after this frame has been drawn.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWaitTick(h.promise(), RoutineWait::EndOfFrame); }
  void await_resume() const noexcept {}
};

/// Resume in the routine pass of the first frame in which `condition` holds.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) {
    detail::SetWaitTick(h.promise(), RoutineWait::Until);
    h.promise().until = std::move(condition);
  }
  void await_resume() const noexcept {}
};

/// Resume in the frame in which the routine `handle` ends (at once if it already has).
struct WaitRoutine {
  RoutineHandle handle;
  explicit WaitRoutine(RoutineHandle h) : handle(h) {}
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) const {
    if (detail::RoutineFinished(h.promise().scheduler, handle)) return false;
    detail::WaitOnRoutine(h.promise(), handle);
    return true;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
