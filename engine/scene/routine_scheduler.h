// Keeps the started routines of a World and resumes each in the pass its wait asks for.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {

class Clock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Registers the routine for `owner` (may be null for engine-owned routines) and runs it to its first wait.
  RoutineHandle Start(Routine routine, Component* owner);
  /// Destroys the routine without running further steps; a routine that stops itself ends at its next wait.
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  void StopAll();

  [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
  [[nodiscard]] size_t Count() const { return live_.size() - holes_; }

  // The passes of a frame; each resumes the routines whose wait is over, in the order they started.
  void ResumePhysicsStep();
  void ResumeFrame();
  void ResumeEndOfFrame();

  /// Counters the waits compare against; the World advances them.
  void BeginFrame() { ++frame_; }
  void BeginPhysicsStep() { ++physicsStep_; }
  [[nodiscard]] uint64_t FrameTick() const { return frame_; }
  [[nodiscard]] uint64_t PhysicsTick() const { return physicsStep_; }
  [[nodiscard]] double Now(bool scaled) const;
  [[nodiscard]] uint64_t PassSerial() const { return passSerial_; }

 private:
  friend void detail::WaitOnRoutine(Routine::promise_type& p, RoutineHandle awaited);
  friend bool Routine::await_suspend(Routine::Handle waiter);
  struct Entry {
    Routine::Handle handle;
    ObjectId ownerId;
    Component* owner = nullptr;
    uint32_t generation = 1;
    uint32_t liveIndex = 0;
    bool used = false;
  };

  enum class Pass : uint8_t { Physics, Frame, EndOfFrame };
  void RunPass(Pass pass);
  [[nodiscard]] bool Due(const Routine::promise_type& p, Pass pass) const;
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  void CompactLive();
  Entry* Find(RoutineHandle handle);
  const Entry* Find(RoutineHandle handle) const;

  const Clock& clock_;
  std::vector<Entry> entries_{Entry{}};  // slot 0 unused: a zero handle is null
  std::vector<uint32_t> free_;
  std::vector<uint32_t> live_;           // slots in start order; 0 marks a hole
  size_t holes_ = 0;
  int passDepth_ = 0;
  bool readyPending_ = false;
  uint64_t passSerial_ = 0;
  uint64_t frame_ = 0;
  uint64_t physicsStep_ = 0;
};

}  // namespace engine
