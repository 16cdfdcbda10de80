// The registered fade screen, its screen fade and the cover-and-uncover sequence.
#include "game/ui/fade_screen.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/data/reflection.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_image.h"

namespace game {

// Runs alpha fades on the image that sits beside the registered screen. The static calls find that
// screen through Registered and start a coroutine on it, and the P forms forward to them.
// AnimFadeInOut goes back through the same static calls for its two fades, so it keeps in step
// with them only by waiting the same durations. Single fades leave running ones alone, while
// FadeInOut clears them first.
void FadeScreen::Describe(engine::TypeBuilder<FadeScreen>& type) {
  type.Field("startBlack", &FadeScreen::startBlack)
      .Operation("FadeInP", &FadeScreen::FadeInP)
      .Operation("FadeOutP", &FadeScreen::FadeOutP)
      .Operation("FadeInOutP", &FadeScreen::FadeInOutP);
}

void FadeScreen::OnCreated() {
  if (!instance) instance = this;
}

void FadeScreen::OnFirstRun() {
  if (!startBlack) FadeOut(1);
}

FadeScreen& FadeScreen::Registered() {
  FadeScreen* screen = instance.Get();
  if (!screen) throw std::logic_error("FadeScreen: no fade screen is registered in the scene; nothing fades");
  return *screen;
}

engine::UiImage& FadeScreen::ScreenImage() const {
  engine::UiImage* image = Owner().GetComponent<engine::UiImage>();
  if (!image) throw std::logic_error("FadeScreen on '" + Owner().Path() + "': needs an Image on its object");
  return *image;
}

void FadeScreen::FadeIn(float duration) {
  FadeScreen& screen = Registered();
  screen.StartRoutine(screen.AnimFadeScreen(duration, true));
}

void FadeScreen::FadeOut(float duration) {
  FadeScreen& screen = Registered();
  screen.StartRoutine(screen.AnimFadeScreen(duration, false));
}

void FadeScreen::FadeInOut(float duration, float delayBt, ActionBetweenFade function) {
  FadeScreen& screen = Registered();
  // Has to come before the new routine starts, or it would stop that one too. The fades inside a
  // sequence are routines of their own on this screen, so this ends them as well.
  screen.StopAllRoutines();
  screen.StartRoutine(screen.AnimFadeInOut(duration, delayBt, std::move(function)));
}

void FadeScreen::FadeInP(float delay) { FadeIn(delay); }
void FadeScreen::FadeOutP(float delay) { FadeOut(delay); }

void FadeScreen::FadeInOutP(float delay) {
  static const ActionBetweenFade nothing = [] {};
  FadeInOut(delay, delay, nothing);
}

engine::Routine FadeScreen::AnimFadeScreen(float duration, bool b) {
  // Read once, so a colour set by other code during the fade is overwritten at the next step.
  engine::Color c = ScreenImage().color;
  float elapsed = 0;
  while (elapsed < duration) {
    // With a duration of 2 and 0.5 s elapsed, t is 0.25: alpha is 0.25 towards opaque and 0.75
    // towards clear.
    const float t = engine::Lerp(0, 1, elapsed / duration);
    c.a = b ? t : 1 - t;
    ScreenImage().color = c;
    co_await engine::NextFrame();
    elapsed += GetWorld().GetClock().deltaTime();
  }
  // The loop's last step falls short of the end, so the exact value is written here. A duration of
  // 0 or less skips the loop and lands here at once.
  c.a = b ? 1.0f : 0.0f;
  ScreenImage().color = c;
}

engine::Routine FadeScreen::AnimFadeInOut(float duration, float delayBt, ActionBetweenFade function) {
  FadeIn(duration);
  // With a duration of 1 and a delayBt of 0.5, the function runs at about 1 s, uncovering starts
  // at about 1.5 s and the sequence ends at about 2.5 s.
  co_await engine::WaitSeconds(duration);
  if (function) function();
  co_await engine::WaitSeconds(delayBt);
  FadeOut(duration);
  co_await engine::WaitSeconds(duration);
}

}  // namespace game
