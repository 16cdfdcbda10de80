// The fade position, the fade routine and the waitable fades, built once for each kind of target.
#include "game/ui/fader.h"

#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/data/reflection.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"

namespace game {

// Moves a target between clear and opaque while keeping the fade position apart from the alpha
// that is shown. The public fades go through Waitable, which raises the start callback, runs
// FadeAnim as a routine on the fader and then raises the end callback. FadeAnim steps the position
// through SetOpacity, which stores it and writes the colour, and derived classes supply the access
// to the target.
template <class T>
void Fader<T>::Describe(engine::TypeBuilder<Fader>& type) {
  type.Field("AutoInit", &Fader::AutoInit)
      .Field("_renderer", &Fader::_renderer)
      .Field("startOpaque", &Fader::startOpaque)
      .Field("fadeCurve", &Fader::fadeCurve)
      .Field("defaultFadeDuration", &Fader::defaultFadeDuration)
      .Operation("Initialise", &Fader::Initialise)
      .Operation("FadeIn", static_cast<void (Fader::*)(float)>(&Fader::FadeIn))
      .Operation("FadeOut", static_cast<void (Fader::*)(float)>(&Fader::FadeOut));
}

template <class T>
void Fader<T>::OnCreated() {
  if (AutoInit) Initialise();
}

template <class T>
T& Fader<T>::Target() const {
  T* target = _renderer.Get();
  if (!target)
    throw std::logic_error(std::string(TypeName()) + " on '" + Owner().Path() + "': _renderer is not set");
  return *target;
}

template <class T>
void Fader<T>::Initialise() {
  // The capture has to precede SetOpacity, which writes the whole colour back to the target. The
  // captured alpha is replaced there, so only red, green and blue survive.
  currentColor = GetColorFromRenderer();
  SetOpacity(startOpaque ? 1.0f : 0.0f);
}

template <class T>
void Fader<T>::SetOpacity(float f) {
  // Stored before the curve so that a later fade starts from the true position. If the curve gives
  // 0.25 at 0.5, the alpha written is 0.25 but the next fade still starts at 0.5.
  currentState_ = f;
  currentColor.a = fadeCurve.Evaluate(f);
  SetColorToRenderer(currentColor);
}

template <class T>
void Fader<T>::FadeIn(float duration) {
  StartRoutine(A_FadeIn(duration));
}

template <class T>
void Fader<T>::FadeOut(float duration) {
  StartRoutine(A_FadeOut(duration));
}

template <class T>
engine::Routine Fader<T>::A_FadeIn(float duration) {
  return Waitable(1, duration, &Fader::OnFadeInStart, &Fader::OnFadeInEnd);
}

template <class T>
engine::Routine Fader<T>::A_FadeOut(float duration) {
  return Waitable(0, duration, &Fader::OnFadeOutStart, &Fader::OnFadeOutEnd);
}

template <class T>
engine::Routine Fader<T>::Waitable(float targetValue, float duration, OnFade Fader::*start, OnFade Fader::*end) {
  // The caller may be another component's routine: if this fader goes meanwhile, its fade stops and
  // the waiter wakes, and must not touch the fader again.
  const engine::Handle<Fader> self(this);
  (this->*start).Invoke();
  co_await engine::WaitRoutine(StartRoutine(FadeAnim(targetValue, duration)));
  if (self) (this->*end).Invoke();
}

template <class T>
engine::Routine Fader<T>::FadeAnim(float targetValue, float duration) {
  // A fade begun midway continues from where the last one stood and still takes its full duration.
  // From 0.6 to 0 over 1 s on the straight curve, the position is 0.3 after 0.5 s.
  const float start = currentState_;
  float elapsed = 0;
  while (elapsed < duration) {
    SetOpacity(engine::Lerp(start, targetValue, fadeCurve.Evaluate(elapsed / duration)));
    co_await engine::NextFrame();
    elapsed += GetWorld().GetClock().deltaTime();
  }
  // Written directly, not through the time curve, so the position ends exactly on the target even
  // if the curve does not end at 1.
  SetOpacity(targetValue);
}

// The member bodies are in this source file, so each target type needs its instantiation here. A
// fader of another type would compile but fail to link.
template class Fader<engine::UiImage>;
template class Fader<engine::CanvasGroup>;
template class Fader<engine::Renderer>;

}  // namespace game
