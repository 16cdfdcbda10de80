// The standard easing set for tweens and fades: t in [0, 1] to eased progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

/// Penner's forms (back overshoot 1.70158). t is clamped to [0, 1]; every ease maps 0 to 0 and 1 to 1,
/// elastic and back pass outside [0, 1] on the way.
[[nodiscard]] float Evaluate(Ease ease, float t);
/// "OutCubic" -> Ease::OutCubic; exact, case-sensitive names; nullopt for anything else.
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);
[[nodiscard]] std::string_view EaseName(Ease ease);

}  // namespace engine
