// A small state machine that animates a scene object: timed states that key properties (or call a
// function), bool and trigger parameters, and transitions between states (menus opening, eyes blinking).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/curve.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

class Animator;
class AnimatorControllerAsset;
template <class T> class TypeBuilder;
class SceneObject;

/// Writes one float into an object: a registered property such as "localScale" or "active".
using AnimatorPropertySetter = void (*)(SceneObject& object, float value);

/// Makes `name` usable in tracks. Built in: "localPosition.x/.y/.z", "localScale" (all three axes),
/// "localScale.x/.y/.z", "localEulerAngles.x/.y/.z", "active" (shown above 0.5) and
/// "SpriteRenderer.color.r/.g/.b/.a". Other modules add theirs (a canvas group's alpha, say).
void RegisterAnimatorProperty(std::string name, AnimatorPropertySetter setter);

/// One property keyed over a state's time (seconds from the state's start).
struct AnimatorTrack {
  std::string target;    // path below the animator's object ("Panel/Title"); empty: the object itself
  std::string property;  // a registered property name
  Curve curve;
  static void Describe(TypeBuilder<AnimatorTrack>& type);
};

struct AnimatorState {
  std::string name;
  float duration = 1;  // seconds; normalised time 1 is its end
  bool loop = false;   // wraps at the end instead of holding the last pose
  std::vector<AnimatorTrack> tracks;
  /// Called after the tracks each time the state is applied, with the normalised time (0..1).
  std::function<void(Animator& animator, float normalizedTime)> apply;
  static void Describe(TypeBuilder<AnimatorState>& type);  // all but `apply`, which only code can give
};

enum class AnimatorParameterType : uint8_t { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;  // bools only
  static void Describe(TypeBuilder<AnimatorParameter>& type);
};

enum class AnimatorConditionMode : uint8_t {
  IsTrue,   // a bool is set
  IsFalse,  // a bool is clear
  Trigger,  // a trigger is set; taking the transition consumes it
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
  static void Describe(TypeBuilder<AnimatorCondition>& type);
};

struct AnimatorTransition {
  std::string from;  // a state name; empty: from any state (but never into the state it is in)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;  // with hasExitTime: the normalised time of `from` after which it may be taken
  static void Describe(TypeBuilder<AnimatorTransition>& type);
};

/// The states, parameters and transitions an Animator runs; shared by every animator that uses it.
/// The first state is the one an animator starts in.
struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  /// Every transition's states and every condition's parameter exist, and at least one state does;
  /// else false with the first mistake in `error`.
  [[nodiscard]] bool Validate(std::string* error) const;
  [[nodiscard]] int FindState(std::string_view name) const;
  [[nodiscard]] int FindParameter(std::string_view name) const;
};

/// - Each frame step (after the frame step of every component; with `useUnscaledTime` in real time,
///   so menus still move while the game is paused) the state's time advances by delta × `speed`, then
///   the first transition in list order whose conditions hold is taken (at most one per step), then
///   the state now current is applied: its tracks at its time, then its function.
/// - Entering a state starts it at time 0 and applies it at once.
/// - Unknown parameter or state names are reported in the log, once per name, and ignored.
/// - Tracks find their objects and properties when the controller is set; missing ones are reported
///   then and skipped.
class Animator : public Component {
 public:
  float speed = 1;
  bool useUnscaledTime = false;
  /// A controller from a data file, set when the animator is first created.
  AnimatorControllerAsset* controllerAsset = nullptr;

  /// Starts over in the first state, with the parameters at their defaults. An invalid controller is
  /// refused (false, the error logged) and the animator keeps its old one.
  bool SetController(std::shared_ptr<const AnimatorController> controller);
  [[nodiscard]] const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  /// Jumps to `state` at `normalizedTime` (0 start, 1 end) and applies it at once.
  void Play(std::string_view state, float normalizedTime = 0);
  [[nodiscard]] std::string_view CurrentState() const;
  [[nodiscard]] bool IsInState(std::string_view state) const { return CurrentState() == state; }
  /// Time in the current state ÷ its duration; keeps counting past 1 for states that do not loop.
  [[nodiscard]] float NormalizedTime() const;

  /// One step of `deltaTime` seconds (the frame step calls this).
  void Step(float deltaTime);

  [[nodiscard]] std::string_view TypeName() const override { return "Animator"; }
  static void Describe(TypeBuilder<Animator>& type);

 protected:
  void OnCreated() override;
  void OnAfterFrame() override;

 private:
  struct BoundTrack {
    Handle<SceneObject> object;
    AnimatorPropertySetter setter;
    const Curve* curve;
  };
  void Enter(int state, float time);
  void Apply();
  void BindTracks();
  bool TryTransitions();
  [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;
  [[nodiscard]] int Parameter(std::string_view name, AnimatorParameterType type) const;
  void ReportOnce(const std::string& message) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<uint8_t> values_;                  // per parameter
  std::vector<std::vector<BoundTrack>> bound_;   // per state
  int state_ = -1;
  float time_ = 0;
  mutable std::vector<std::string> reported_;
};

}  // namespace engine
