// A full-screen image that covers the screen and uncovers it again, reachable from anywhere through
// static operations on the one registered fade screen.
#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {
class UiImage;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

/// - The first fade screen created registers itself as `instance`; later ones are ignored (they do not
///   take over, even while the first is alive but inactive). Once the registered one is destroyed,
///   `instance` reads empty and the next one created registers.
/// - It drives the UI image on its own object, looked up at each use. A fade sets the image's alpha
///   from 0 (towards opaque) or 1 (towards clear) whatever it showed before, keeping red, green and blue.
/// - The static operations need a registered fade screen: without one they fail with an error and
///   nothing fades. Their fades run on the registered screen, whichever object asked.
/// - The `P` operations take one float so that scene events (a button's click list) can call them.
class FadeScreen : public engine::Component {
 public:
  using ActionBetweenFade = std::function<void()>;

  /// When clear, the screen starts opaque and clears over 1 s as it first runs.
  bool startBlack = false;

  static inline engine::Handle<FadeScreen> instance;

  /// Towards opaque over `duration` seconds.
  static void FadeIn(float duration);
  /// Towards clear over `duration` seconds.
  static void FadeOut(float duration);
  /// Stops everything running on the registered screen (earlier fades and sequences), then covers the
  /// screen over `duration`, calls `function`, holds `delayBt` seconds and uncovers it over `duration`.
  /// An empty `function` is skipped: the screen still uncovers.
  static void FadeInOut(float duration, float delayBt, ActionBetweenFade function);

  void FadeInP(float delay);
  void FadeOutP(float delay);
  /// FadeInOut(delay, delay, nothing): `delay` is both the fade time and the hold at full cover.
  void FadeInOutP(float delay);

  /// One screen fade; `b` set fades towards opaque.
  engine::Routine AnimFadeScreen(float duration, bool b);
  /// The in-and-out sequence behind FadeInOut. Its steps are timed waits, not waits on the fades.
  engine::Routine AnimFadeInOut(float duration, float delayBt, ActionBetweenFade function);

  [[nodiscard]] std::string_view TypeName() const override { return "FadeScreen"; }
  static void Describe(engine::TypeBuilder<FadeScreen>& type);

 protected:
  void OnCreated() override;
  void OnFirstRun() override;

 private:
  [[nodiscard]] static FadeScreen& Registered();
  [[nodiscard]] engine::UiImage& ScreenImage() const;
};

}  // namespace game
