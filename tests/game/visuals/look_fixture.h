// A World drawn offscreen at a phone's proportions, with the colony look scene loaded: the game
// camera with its metaball effect, the ground, and a colony that starts itself and grows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/shader_library.h"
#include "engine/scene/world.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace game {

class ColorVariations;
class Mushroom;
class MushroomCell;
class MushroomSkinLibrary;

namespace testing {

/// Half of 1080 × 2340 each way: the same picture as a phone's, four times fewer pixels to draw.
inline constexpr int kWidth = 540;
inline constexpr int kHeight = 1170;

/// The point amid four cells that stand on the corners of one grid square: 0.18 from each centre,
/// further than a cell's own disc reaches, so only a merged body covers it.
struct SquareGap {
  engine::Vector3 centre;
  int group;
};

class LookTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

 protected:
  /// Loads the look scene with skin `skin` and palette `palette` (both applied before the first frame).
  void LoadScene(int skin, int palette, int maxCells);
  /// Runs frames of 1/60 s until the colony holds `cells` cells or `seconds` have passed.
  void GrowTo(int cells, float seconds);
  void RunSeconds(float seconds);

  /// Centres the camera on the colony's cells (as the game's camera follows it), draws a frame and
  /// reads it back.
  [[nodiscard]] engine::Image Screenshot();
  /// Saves into docs/images/ (and says where).
  void Save(const engine::Image& image, const std::string& name) const;
  [[nodiscard]] engine::Rgba8 At(const engine::Image& image, engine::Vector3 world) const;

  /// Gaps of every grid square whose four corners are living cells of one group.
  [[nodiscard]] std::vector<SquareGap> SquareGaps() const;

  /// The body's colour `property` of the metaball material in use.
  [[nodiscard]] engine::Color BodyColor(const char* property) const;

  engine::Clock clock;
  std::unique_ptr<engine::World> world;
  Mushroom* colony = nullptr;
  engine::Camera* camera = nullptr;
  MushroomSkinLibrary* skins = nullptr;
  ColorVariations* palettes = nullptr;
  std::vector<std::string> errors;

 private:
  static std::unique_ptr<engine::GraphicsContext> context_;
  static std::unique_ptr<engine::ShaderLibrary> shaders_;
  uint32_t logId_ = 0;
};

/// The hue of `pixel` is the hue of `color` (their shares of red, green and blue within `tolerance`)
/// and the pixel is not in deep shadow.
[[nodiscard]] bool SameHue(engine::Rgba8 pixel, engine::Color color, float tolerance = 0.06f);

}  // namespace testing
}  // namespace game
