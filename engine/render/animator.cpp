// The animator's state machine and its table of animatable properties.
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/renderer_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Runs timed states that write curve values into scene objects through a table of named setter
// functions. Setting a controller validates it, resolves each track to an object, a setter and a
// curve, and enters the first state. After that each step advances the time, tries the transitions
// and applies the current state's pose. Both the index lookups and the divisions by duration rely
// on that validation. The setters for single axes read the whole vector, change one component and
// write it back, so the other axes keep their values.
template <int Axis>
void SetLocalPosition(SceneObject& o, float v) {
  Vector3 p = o.transform().LocalPosition();
  (Axis == 0 ? p.x : Axis == 1 ? p.y : p.z) = v;
  o.transform().SetLocalPosition(p);
}

template <int Axis>
void SetLocalScale(SceneObject& o, float v) {
  Vector3 s = o.transform().LocalScale();
  (Axis == 0 ? s.x : Axis == 1 ? s.y : s.z) = v;
  o.transform().SetLocalScale(s);
}

template <int Axis>
void SetLocalEuler(SceneObject& o, float v) {
  Vector3 e = o.transform().LocalEulerAngles();
  (Axis == 0 ? e.x : Axis == 1 ? e.y : e.z) = v;
  o.transform().SetLocalEulerAngles(e);
}

template <int Channel>
void SetSpriteColor(SceneObject& o, float v) {
  // An object without a SpriteRenderer is left as it is, with no report.
  if (auto* sprite = o.GetComponent<SpriteRenderer>())
    (Channel == 0 ? sprite->color.r : Channel == 1 ? sprite->color.g : Channel == 2 ? sprite->color.b : sprite->color.a) = v;
}

std::unordered_map<std::string, AnimatorPropertySetter>& Properties() {
  // Built on first use, so registration also works from another file's static initialisers.
  static std::unordered_map<std::string, AnimatorPropertySetter> table{
      {"localPosition.x", &SetLocalPosition<0>},
      {"localPosition.y", &SetLocalPosition<1>},
      {"localPosition.z", &SetLocalPosition<2>},
      {"localScale", [](SceneObject& o, float v) { o.transform().SetLocalScale({v, v, v}); }},
      {"localScale.x", &SetLocalScale<0>},
      {"localScale.y", &SetLocalScale<1>},
      {"localScale.z", &SetLocalScale<2>},
      {"localEulerAngles.x", &SetLocalEuler<0>},
      {"localEulerAngles.y", &SetLocalEuler<1>},
      {"localEulerAngles.z", &SetLocalEuler<2>},
      {"active", [](SceneObject& o, float v) { o.SetActive(v > 0.5f); }},
      {"SpriteRenderer.color.r", &SetSpriteColor<0>},
      {"SpriteRenderer.color.g", &SetSpriteColor<1>},
      {"SpriteRenderer.color.b", &SetSpriteColor<2>},
      {"SpriteRenderer.color.a", &SetSpriteColor<3>},
  };
  return table;
}

}  // namespace

void RegisterAnimatorProperty(std::string name, AnimatorPropertySetter setter) {
  // A null setter is ignored, and a known name gets the new setter. Register before SetController:
  // tracks bind their setter there and do not look it up again.
  if (setter) Properties()[std::move(name)] = setter;
}

// --- Controller ---------------------------------------------------------------------------------------

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

bool AnimatorController::Validate(std::string* error) const {
  auto fail = [&](std::string what) {
    if (error) *error = std::move(what);
    return false;
  };
  if (states.empty()) return fail("an animator controller needs at least one state");
  // Written as a negated test so that NaN is refused too. Durations are divisors later on.
  for (const AnimatorState& s : states)
    if (!(s.duration > 0)) return fail("state '" + s.name + "' needs a duration above 0");
  for (const AnimatorTransition& t : transitions) {
    const std::string name = "transition '" + (t.from.empty() ? std::string("any state") : t.from) + "' -> '" + t.to + "'";
    if (!t.from.empty() && FindState(t.from) < 0) return fail(name + ": there is no state '" + t.from + "'");
    if (FindState(t.to) < 0) return fail(name + ": there is no state '" + t.to + "'");
    for (const AnimatorCondition& c : t.conditions) {
      const int p = FindParameter(c.parameter);
      if (p < 0) return fail(name + ": there is no parameter '" + c.parameter + "'");
      // Trigger conditions must name a trigger, and IsTrue or IsFalse a bool. A mismatch either
      // way is an error.
      const bool wantsTrigger = c.mode == AnimatorConditionMode::Trigger;
      if (wantsTrigger != (parameters[size_t(p)].type == AnimatorParameterType::Trigger))
        return fail(name + ": parameter '" + c.parameter + "' is " + (wantsTrigger ? "a bool, not a trigger" : "a trigger, not a bool"));
    }
  }
  return true;
}

// --- Animator -----------------------------------------------------------------------------------------

bool Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  std::string error;
  if (!controller || !controller->Validate(&error)) {
    Log::Error("Animator on '" + Owner().Path() + "': " + (controller ? error : std::string("no controller given")));
    return false;
  }
  // Nothing has changed up to here, so a refused controller leaves the running one intact. From
  // here the order matters: bound_ still points into the old controller's curves until BindTracks
  // rebuilds it, and Enter applies the state through bound_.
  controller_ = std::move(controller);
  values_.assign(controller_->parameters.size(), 0);
  for (size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters[i].defaultValue ? 1 : 0;
  BindTracks();
  Enter(0, 0);
  return true;
}

void Animator::BindTracks() {
  bound_.assign(controller_->states.size(), {});
  for (size_t s = 0; s < controller_->states.size(); ++s)
    for (const AnimatorTrack& track : controller_->states[s].tracks) {
      SceneObject* object = track.target.empty() ? &Owner() : Owner().Find(track.target);
      auto it = Properties().find(track.property);
      if (!object || it == Properties().end()) {
        ReportOnce("Animator on '" + Owner().Path() + "', state '" + controller_->states[s].name + "': " +
                   (object ? "unknown property '" + track.property + "'" : "no object at '" + track.target + "'"));
        continue;
      }
      // The curve is kept by address inside the controller, which controller_ keeps alive. The
      // setter is copied, so later registrations do not reach this track.
      bound_[s].push_back({object, it->second, &track.curve});
    }
}

// Compares whole messages, so the same mistake made every frame logs one line. The list is mutable
// because const lookups such as GetBool report too.
void Animator::ReportOnce(const std::string& message) const {
  if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
  reported_.push_back(message);
  Log::Warning(message);
}

// Gives the index into values_, or -1 after a report. A parameter of the other type counts as
// missing, so SetBool on a trigger changes nothing.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  const int p = controller_ ? controller_->FindParameter(name) : -1;
  if (p < 0 || controller_->parameters[size_t(p)].type != type) {
    ReportOnce("Animator on '" + Owner().Path() + "' has no " +
               (type == AnimatorParameterType::Bool ? "bool" : "trigger") + " parameter '" + std::string(name) + "'");
    return -1;
  }
  return p;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int p = Parameter(name, AnimatorParameterType::Bool); p >= 0) values_[size_t(p)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int p = Parameter(name, AnimatorParameterType::Bool);
  return p >= 0 && values_[size_t(p)] != 0;
}

// The trigger stays set over any number of steps until a transition consumes it or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
  if (const int p = Parameter(name, AnimatorParameterType::Trigger); p >= 0) values_[size_t(p)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int p = Parameter(name, AnimatorParameterType::Trigger); p >= 0) values_[size_t(p)] = 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const int s = controller_ ? controller_->FindState(state) : -1;
  if (s < 0) {
    ReportOnce("Animator on '" + Owner().Path() + "' has no state '" + std::string(state) + "'");
    return;
  }
  // Half of a 0.16 s state starts it at 0.08 s. Playing the current state restarts it, and
  // parameters keep their values.
  Enter(s, normalizedTime * controller_->states[size_t(s)].duration);
}

std::string_view Animator::CurrentState() const {
  return state_ >= 0 ? std::string_view(controller_->states[size_t(state_)].name) : std::string_view();
}

float Animator::NormalizedTime() const {
  return state_ >= 0 ? time_ / controller_->states[size_t(state_)].duration : 0.0f;
}

void Animator::Enter(int state, float time) {
  state_ = state;
  time_ = time;
  Apply();
}

void Animator::Apply() {
  const AnimatorState& state = controller_->states[size_t(state_)];
  const float duration = state.duration;
  // At 2.5 s, a looping state of 1 s is sampled at 0.5 s, and one that does not loop holds its
  // pose at 1 s.
  const float t = state.loop ? std::fmod(time_, duration) : std::min(time_, duration);
  for (const BoundTrack& track : bound_[size_t(state_)])
    if (SceneObject* object = track.object.Get()) track.setter(*object, track.curve->Evaluate(t));
  // This time is already wrapped or clamped, unlike NormalizedTime(): 1.5 s into a 1 s state that
  // does not loop, the function gets 1 and NormalizedTime() gives 1.5.
  if (state.apply) state.apply(*this, t / duration);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    // Validate made sure the parameter exists, so the index is not -1.
    const bool set = values_[size_t(controller_->FindParameter(c.parameter))] != 0;
    // IsTrue and Trigger share the test for a set value. With no conditions and no exit time, a
    // transition is taken on the first step that reaches it.
    if (c.mode == AnimatorConditionMode::IsFalse ? set : !set) return false;
  }
  return true;
}

bool Animator::TryTransitions() {
  const std::string_view current = CurrentState();
  for (const AnimatorTransition& t : controller_->transitions) {
    // With an empty `from`, only a transition into the current state is skipped; otherwise `from`
    // must be the current state.
    if (t.from.empty() ? t.to == current : t.from != current) continue;
    if (!ConditionsHold(t)) continue;
    // Cleared before Enter, because Enter runs the new state's function, and a trigger set there
    // must survive.
    for (const AnimatorCondition& c : t.conditions)
      if (c.mode == AnimatorConditionMode::Trigger) values_[size_t(controller_->FindParameter(c.parameter))] = 0;
    Enter(controller_->FindState(t.to), 0);
    return true;
  }
  return false;
}

void Animator::Step(float deltaTime) {
  if (!controller_ || state_ < 0) return;
  // A negative delta counts as zero.
  time_ += std::max(0.0f, deltaTime) * speed;
  // Wrapped before the transitions are tried, so exit times of a looping state are compared with
  // the wrapped time: 1.25 s in a 1 s loop counts as 0.25.
  if (const AnimatorState& s = controller_->states[size_t(state_)]; s.loop && time_ >= s.duration)
    time_ = std::fmod(time_, s.duration);
  // A taken transition has already applied its new state in Enter, so the pose is written once per
  // step. The new state starts at 0, and time past the old state's end is not carried over.
  if (!TryTransitions()) Apply();
}

void Animator::OnCreated() {
  // A controller already set from code wins over the asset.
  if (controllerAsset && !controller_) SetController(controllerAsset->Controller());
}

void Animator::OnAfterFrame() {
  const Clock& clock = GetWorld().GetClock();
  Step(useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

}  // namespace engine
