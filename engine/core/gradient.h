// Colour gradients: up to eight colour keys and eight alpha keys over t in [0, 1].
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is ignored: alpha comes from the alpha keys
  float time = 0;
  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode : uint8_t {
  Blend,  // interpolate between neighbouring keys
  Fixed,  // each stretch between keys shows the colour of the key that ends it
};

/// Default: opaque white everywhere. Before the first key and after the last, the end keys' values hold.
class Gradient {
 public:
  static constexpr size_t kMaxKeys = 8;

  Gradient();

  /// Keys are sorted by time. More than kMaxKeys of a kind, or none, is refused (false, nothing changed)
  /// with an error in the log, so a designer's mistake is reported rather than cut short.
  bool SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  void SetMode(GradientMode mode) { mode_ = mode; }

  [[nodiscard]] Color Evaluate(float t) const;
  [[nodiscard]] const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  [[nodiscard]] const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  [[nodiscard]] GradientMode mode() const { return mode_; }

  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
