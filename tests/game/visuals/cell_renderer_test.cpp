// The cell renderer's eyes (chance, size, tilt, blink timing, redraw on reuse) and its body colour weights.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/visuals/mushroom_cell_renderer.h"

namespace game {
namespace {

// Drives a real MushroomCellRenderer inside a World and reads back what it drew: whether the eyes
// show, their scale and tilt, and the wait between blinks. Make builds the object tree and
// activates it. Most tests then look at the result at once, without running a frame, so the
// drawing has to happen during activation. The blink test alone steps the clock and watches the
// animator's state. The body weights are checked through a static function that needs no World.
// The controller built here has two states, and Blink returns to Open without a trigger, so the
// blinks can be counted one by one.
std::shared_ptr<engine::AnimatorController> BlinkController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->parameters = {{"blink", engine::AnimatorParameterType::Trigger}};
  c->states = {{"Open", 1, true, {}, nullptr}, {"Blink", 0.1f, false, {}, nullptr}};
  c->transitions = {{"Open", "Blink", {{"blink", engine::AnimatorConditionMode::Trigger}}},
                    {"Blink", "Open", {}, true, 1}};
  return c;
}

class CellRendererTest : public ::testing::Test {
 protected:
  // Runs before each test, so each one starts from the same random sequence whatever ran before
  // it, and the statistical bounds give the same result on each run.
  CellRendererTest() { engine::Random::Seed(77); }

  /// A renderer with eyes (scale (2, 2, 1)) and their animator, made inactive so the caller sets
  /// the fields before it is first enabled.
  MushroomCellRenderer& Make(float eyeRandom, engine::Vector2 durations = {3, 10}) {
    engine::SceneObject* root = world.CreateObject("CellRenderer");
    root->SetActive(false);
    engine::SceneObject* eyes = world.CreateObject("Eyes", root);
    eyes->transform().SetLocalScale({2, 2, 1});
    auto* animator = eyes->AddComponent<engine::Animator>();
    animator->SetController(BlinkController());
    auto* renderer = root->AddComponent<MushroomCellRenderer>();
    renderer->eyes = eyes;
    renderer->anim = animator;
    renderer->eyeRandom = eyeRandom;
    renderer->randomDuration = durations;
    // Activation is when the renderer reads these fields and draws its eyes; a field set after
    // this line would come too late for the first draw.
    root->SetActive(true);
    return *renderer;
  }

  // The world keeps using this clock, so it is declared first: members are destroyed in reverse
  // order and the clock outlives the world.
  engine::Clock clock;
  engine::World world{clock};
};

TEST_F(CellRendererTest, EyeChanceZeroShowsNoEyesAndOneShowsThemAll) {
  struct Case {
    float eyeRandom;
    int expectShown;
  };
  // The ends of the range must hold exactly: a single draw of 200 falling on the wrong side of 0
  // or 1 fails the case.
  for (const Case c : {Case{0, 0}, Case{1, 200}}) {
    int shown = 0;
    for (int i = 0; i < 200; ++i) shown += Make(c.eyeRandom).eyes->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.expectShown) << "eyeRandom " << c.eyeRandom;
  }
  int some = 0;
  // At 0.3, about 120 of 400 are expected with a standard deviation near 9, so 80 to 160 leaves
  // more than four deviations on each side.
  for (int i = 0; i < 400; ++i) some += Make(0.3f).eyes->ActiveSelf() ? 1 : 0;
  EXPECT_GT(some, 80);
  EXPECT_LT(some, 160);
}

TEST_F(CellRendererTest, ShownEyesAreSizedTiltedAndTimedWithinTheirRanges) {
  for (int i = 0; i < 100; ++i) {
    const MushroomCellRenderer& r = Make(1);
    const engine::Transform& eyes = r.eyes->transform();
    EXPECT_EQ(r.baseScale, engine::Vector3(2, 2, 1));
    // Dividing by the designed 2 recovers the drawn factor. A factor of 0.75 gives a scale of
    // (1.5, 1.5, 0.75); z equals the factor itself because the designed z is 1.
    const float factor = eyes.LocalScale().x / 2;
    EXPECT_GE(factor, 0.5f);
    EXPECT_LE(factor, 1.0f);
    EXPECT_FLOAT_EQ(eyes.LocalScale().y, 2 * factor);
    EXPECT_FLOAT_EQ(eyes.LocalScale().z, factor);
    const engine::Vector3 euler = eyes.LocalRotation().EulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3);
    EXPECT_NEAR(euler.y, 0, 1e-3);
    // Angles may come back as 0 to 360, so a tilt of -5 read as 355 is brought back to -5 before
    // the range check.
    const float tilt = euler.z > 180 ? euler.z - 360 : euler.z;
    EXPECT_GE(tilt, -10.001f);
    EXPECT_LE(tilt, 10.001f);
    EXPECT_GE(r.blinkDuration, 3);
    EXPECT_LE(r.blinkDuration, 10);
  }
}

TEST_F(CellRendererTest, CellsOfOneFrameAndAReusedCellDrawTheirEyesAnew) {
  MushroomCellRenderer& a = Make(1);
  // No frame runs between the two, so both draw at the same clock time; values derived from the
  // time alone would come out equal.
  MushroomCellRenderer& b = Make(1);
  EXPECT_NE(a.eyes->transform().LocalScale(), b.eyes->transform().LocalScale());
  EXPECT_NE(a.eyes->transform().LocalRotation().EulerAngles(), b.eyes->transform().LocalRotation().EulerAngles());
  EXPECT_NE(a.blinkDuration, b.blinkDuration);

  const engine::Vector3 scale = a.eyes->transform().LocalScale();
  const float duration = a.blinkDuration;
  a.Owner().SetActive(false);  // back to the pool
  // The new draw must start from baseScale. Starting from the current scale would shrink the eyes
  // on each reuse: 2 × 0.6 × 0.6 is already 0.72.
  a.Owner().SetActive(true);   // and out again
  EXPECT_NE(a.eyes->transform().LocalScale(), scale);
  EXPECT_NE(a.blinkDuration, duration);
  EXPECT_EQ(a.baseScale, engine::Vector3(2, 2, 1)) << "the designed scale is kept, not the drawn one";
}

TEST_F(CellRendererTest, BlinksAtOnceThenEveryDrawnWaitUntilDeactivated) {
  // Equal ends fix the wait at 0.5 s, which makes the number of blinks predictable.
  MushroomCellRenderer& r = Make(1, {0.5f, 0.5f});
  const auto& animator = *r.anim;
  int blinks = 0;
  bool wasBlinking = false;
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      world.RunFrame(1.0f / 60);
      const bool blinking = animator.IsInState("Blink");
      // Counts the change into Blink, not the frames spent there, since one blink spans several
      // frames. wasBlinking lives outside the lambda, so a blink that crosses two runs counts
      // once.
      blinks += blinking && !wasBlinking ? 1 : 0;
      wasBlinking = blinking;
    }
  };
  run(0.05f);
  EXPECT_EQ(blinks, 1) << "the first blink comes at once";
  // The total is now 2.95 s: blinks at 0, 0.5, 1, 1.5, 2 and 2.5 make six, and stopping short of
  // 3.0 keeps frame rounding out of the count.
  run(2.9f);
  EXPECT_EQ(blinks, 6) << "then one every 0.5 s";
  r.Owner().SetActive(false);
  r.Owner().SetActive(true);  // the loop starts over, and only one runs
  blinks = 0;
  run(1.95f);
  EXPECT_EQ(blinks, 4);
  r.Owner().SetActive(false);
  blinks = 0;
  run(2);
  EXPECT_EQ(blinks, 0);
}

TEST(CellBodyWeights, GroupAndPowerUpFlashBecomeTheBodysColourWeights) {
  const engine::Color main{0.2f, 0.8f, 0.3f, 1}, power{1, 0.9f, 0.1f, 1};
  struct Case {
    int group;
    engine::Color shown;
    engine::Color expect;
  };
  // Red is the main colour's share, green marks another group and blue is the flash's share. A
  // quarter of the way from main to power gives 0.75 and 0.25. The last row shows that the group
  // decides before the colour does: group 1 gets green although it shows main.
  const Case cases[] = {
      {0, main, {1, 0, 0, 1}},
      {0, power, {0, 0, 1, 1}},
      {0, engine::Color::Lerp(main, power, 0.25f), {0.75f, 0, 0.25f, 1}},
      {2, {0.5f, 0.5f, 0.5f, 1}, {0, 1, 0, 1}},
      {1, main, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    const engine::Color w = MushroomCellRenderer::BodyWeights(c.group, c.shown, main, power);
    EXPECT_NEAR(w.r, c.expect.r, 1e-5f);
    EXPECT_NEAR(w.g, c.expect.g, 1e-5f);
    EXPECT_NEAR(w.b, c.expect.b, 1e-5f);
  }
  // With equal colours there is no distance to measure a share along, so the full weight must go
  // to main.
  EXPECT_EQ(MushroomCellRenderer::BodyWeights(0, main, main, main), engine::Color(1, 0, 0, 1))
      << "no flash colour to tell apart";
}

}  // namespace
}  // namespace game
