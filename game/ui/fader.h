// A component that fades one visual between clear and opaque along a designer curve, with callbacks at
// the start and end of each fade and waitable forms for timed sequences.
#pragma once

#include <string>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/multicast.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// - The fade position (CurrentState) runs from 0 (clear) to 1 (opaque). The curve is applied twice:
///   a fade's time fraction goes through it to give the position, and the position goes through it to
///   give the alpha written to the target. The straight default makes both the identity.
/// - Initialise captures the target's colour (its red, green and blue stay from then on) and applies
///   startOpaque. With AutoInit it runs when the component is created; callers that clear AutoInit
///   call it before the first fade. Before it, a fade writes black with the curve's alpha.
/// - FadeIn/FadeOut start the waitable fade as a routine on the fader and return at once; A_FadeIn and
///   A_FadeOut are the routines themselves, for a timed sequence to wait on. The fade inside them
///   always runs on the fader, whoever waits. A fade of 0 s or less lands at once, without a frame.
/// - A new fade does not stop a running one: both write every frame and the one stepped later wins.
/// - A target that is not set fails the operation with an error naming the fader.
template <class T>
class Fader : public engine::Component {
 public:
  using OnFade = engine::Multicast<>;

  bool AutoInit = true;
  engine::Handle<T> _renderer;
  bool startOpaque = false;
  engine::Curve fadeCurve;  // straight from (0, 0) to (1, 1)
  float defaultFadeDuration = 0;
  OnFade OnFadeOutEnd;
  OnFade OnFadeInEnd;
  OnFade OnFadeOutStart;
  OnFade OnFadeInStart;

  /// The value last given to SetOpacity, before the curve.
  [[nodiscard]] float CurrentState() const { return currentState_; }
  /// Tests the position, not the alpha the curve makes of it.
  [[nodiscard]] bool IsClear() const { return currentState_ < 0.01f; }

  virtual void Initialise();
  [[nodiscard]] virtual engine::Color GetColorFromRenderer() = 0;
  virtual void SetColorToRenderer(engine::Color c) = 0;

  void FadeIn(float duration);
  void FadeOut(float duration);
  void FadeIn() { FadeIn(defaultFadeDuration); }
  void FadeOut() { FadeOut(defaultFadeDuration); }
  /// Raises OnFadeInStart, fades to opaque, raises OnFadeInEnd.
  engine::Routine A_FadeIn(float duration);
  /// Raises OnFadeOutStart, fades to clear, raises OnFadeOutEnd.
  engine::Routine A_FadeOut(float duration);

  static void Describe(engine::TypeBuilder<Fader>& type);

 protected:
  virtual void SetOpacity(float f);
  void OnCreated() override;
  /// The target, or an error naming this fader when it is not set.
  [[nodiscard]] T& Target() const;

 private:
  engine::Routine FadeAnim(float targetValue, float duration);
  engine::Routine Waitable(float targetValue, float duration, OnFade Fader::*start, OnFade Fader::*end);

  engine::Color currentColor{0, 0, 0, 0};
  float currentState_ = 0;
};

}  // namespace game
