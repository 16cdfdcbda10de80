// The World's tweens: a pool of them, stepped after the routines each frame or in each physics step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/tween_handle.h"

namespace engine {

enum class TweenTarget : uint8_t;
enum class TweenValue : uint8_t;

/// One per World (World::GetSystem<TweenSystem>()); Tween:: in tween.h is the short way in.
/// - Targets are held by handle: once the target object (or the owner given with accessors) is
///   destroyed, the tween dies silently at its next step, without callbacks. A deactivated target
///   keeps moving; only destruction ends its tweens.
/// - A duration of 0 jumps to the end value and completes on the tween's first step.
/// - Accessors with a null owner live until the tween ends or is killed: the caller keeps what they
///   capture alive.
/// - Finished tweens return to the pool; steady running allocates nothing.
class TweenSystem final : public World::System {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem() override;

  /// World position, local position and local scale of a scene object.
  TweenHandle Move(SceneObject& target, Vector3 to, float duration);
  TweenHandle MoveLocal(SceneObject& target, Vector3 to, float duration);
  TweenHandle Scale(SceneObject& target, Vector3 to, float duration);
  /// A position on the screen through the UI's accessors (anchored positions, in pixels).
  TweenHandle MoveScreen(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                         Vector2 to, float duration);
  /// A colour through accessors: a material's colour, an image's, a canvas group's.
  TweenHandle Color(Object* owner, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                    engine::Color to, float duration);
  TweenHandle Float(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
  /// A plain value from `from` to `to`, handed to `onUpdate` at every step.
  TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate,
                    Object* owner = nullptr);

  [[nodiscard]] int ActiveCount() const { return activeCount_; }
  [[nodiscard]] World& GetWorld() const { return world_; }

 private:
  friend class TweenHandle;
  struct Slot;
  struct Entry {
    uint32_t index;
    uint32_t generation;
  };
  // While completion callbacks run: when, on which clock, the finished tween ended.
  struct Carry {
    bool active = false;
    TweenClock clock = TweenClock::Frame;
    double time = 0;
  };

  [[nodiscard]] static TweenSystem* FromId(uint32_t id);
  [[nodiscard]] Slot* Find(const TweenHandle& handle);
  [[nodiscard]] static SceneObject* TargetObject(const Slot& s);
  [[nodiscard]] double Now(TweenClock clock) const;

  Slot& Allocate(uint32_t& index);
  TweenHandle Begin(uint32_t index, Object* owner, float duration);
  TweenHandle MakeTransform(SceneObject& target, TweenTarget kind, Vector3 to, float duration);
  TweenHandle MakeAccessor(Object* owner, TweenValue value, std::function<Vector4()> get,
                           std::function<void(Vector4)> set, Vector4 to, float duration);

  void Step(bool physicsPass);
  void Advance(uint32_t index);
  // Each returns false when the tween died meanwhile (its target went, or user code killed it).
  bool TakeStart(uint32_t index);
  bool Write(uint32_t index, float progress);
  bool WriteValue(uint32_t index, Vector4 value);
  template <class Fn>
  bool CallUser(uint32_t index, Fn&& fn);
  void Complete(uint32_t index, double endTime);
  void Kill(uint32_t index, bool complete);
  void SwitchClock(Slot& s, TweenClock clock);
  void Release(uint32_t index);
  void Recycle(uint32_t index);

  World& world_;
  uint32_t id_;
  std::vector<std::unique_ptr<Slot>> slots_;  // boxed: callbacks may grow the pool while a slot is in use
  std::vector<uint32_t> free_;
  std::vector<Entry> running_;  // in the order made; dead entries are dropped after each pass
  int activeCount_ = 0;
  Carry carry_;
  double frameTime_ = 0;  // the frame's scaled time, read while a physics step shows the step's time
  World::HookId hooks_[3] = {};
};

}  // namespace engine
