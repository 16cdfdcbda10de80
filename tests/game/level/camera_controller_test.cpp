// The game camera: the screen fit, locks and limits, freezing, the smart mode and settings switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/data/reflection.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/level/camera_controller.h"
#include "game/level/level_types.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using Mode = CameraSettings::CameraUpdateMode;

constexpr float kFrame = 1.0f / 60.0f;

class CameraControllerTest : public ::testing::Test {
 protected:
  CameraControllerTest() {
    RegisterLevelTypes();
    world.SetPlaying(true);
    engine::Screen::SetSize({1080, 1920});
    hd->XLimits = {-3, 3};
    hd->YLimits = {0, 50};
    logId_ = engine::Log::AddCallback([this](engine::LogLevel level, std::string_view message, std::string_view) {
      (level >= engine::LogLevel::Error ? errors : infos).emplace_back(message);
    });
  }
  ~CameraControllerTest() override {
    engine::Log::RemoveCallback(logId_);
    engine::Screen::SetSize({1080, 2340});
  }

  /// Settings that live as long as the test, with the offset every test here uses.
  CameraSettings* NewSettings() {
    kept_.push_back(std::make_unique<CameraSettings>());
    kept_.back()->Offset = {0, 2, -20};
    return kept_.back().get();
  }

  /// A camera rig with the fixture's settings, not yet run: the target at `targetAt`, the camera at the
  /// origin. The rig made before it goes.
  CameraController& MakeRig(Vector3 targetAt = {}) {
    if (controllerHandle_) world.DestroyImmediate(&controllerHandle_->Owner());
    if (targetHandle_) world.DestroyImmediate(targetHandle_.Get());
    target = world.CreateObject("Target");
    target->transform().SetPosition(targetAt);
    engine::SceneObject* object = world.CreateObject("MainCamera");
    camera = object->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    controller = object->AddComponent<CameraController>();
    controller->startTarget = target;
    controllerHandle_ = controller;
    targetHandle_ = target;
    SetSettings("_baseSettings", base);
    SetSettings("_startSettings", start);
    SetSettings("HDbaseSettings", hd);
    return *controller;
  }
  // Designer fields are private; a scene sets them through their data names, and so do the tests.
  void SetSettings(const char* field, CameraSettings* settings) {
    const engine::FieldInfo* info = engine::TypeOf<CameraController>().FindField(field);
    ASSERT_NE(info, nullptr) << field;
    *static_cast<CameraSettings**>(info->address(controller)) = settings;
  }

  void RunFrames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  Vector3 CameraAt() const { return controller->transform().Position(); }
  void MoveTarget(Vector3 p) { target->transform().SetPosition(p); }

  std::vector<std::unique_ptr<CameraSettings>> kept_;
  CameraSettings* hd = NewSettings();
  CameraSettings* base = NewSettings();
  CameraSettings* start = NewSettings();
  std::vector<std::string> errors, infos;
  engine::Clock clock;
  engine::World world{clock};
  engine::SceneObject* target = nullptr;
  engine::Camera* camera = nullptr;
  CameraController* controller = nullptr;

 private:
  uint32_t logId_ = 0;
  engine::Handle<CameraController> controllerHandle_;
  engine::Handle<engine::SceneObject> targetHandle_;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- Screen fit -------------------------------------------------------------------------------------

struct FitCase {
  int width, height;
  float offsetZ;
  Vector2 yLimits, xLimits;
  const char* logged;
};

TEST_F(CameraControllerTest, FitsTheBaseSettingsToTheScreen) {
  // 2340 / 1080 / 1.7777778 = 1.21875, so z = -24.375 and the extra distance is 4.375: the limits
  // shrink by 4.375 × tan(30°) vertically and by 4.375 × tan(30°) × 1080 / 2340 horizontally.
  const float v = 4.375f * std::tan(30 * engine::kDeg2Rad), h = v * 1080.0f / 2340.0f;
  const FitCase cases[] = {
      {1080, 1920, -20, {0, 50}, {-3, 3}, "screen res = (1920.00, 1080.00)"},
      {1080, 2340, -24.375f, {v, 50 - v}, {-3 + h, 3 - h}, "screen res = (2340.00, 1080.00)"},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.logged);
    engine::Screen::SetSize({c.width, c.height});
    base = NewSettings();
    infos.clear();
    CameraController& rig = MakeRig();
    RunFrames(1);
    EXPECT_NEAR(base->Offset.z, c.offsetZ, 1e-4f);
    EXPECT_NEAR(base->YLimits.x, c.yLimits.x, 1e-4f);
    EXPECT_NEAR(base->YLimits.y, c.yLimits.y, 1e-4f);
    EXPECT_NEAR(base->XLimits.x, c.xLimits.x, 1e-4f);
    EXPECT_NEAR(base->XLimits.y, c.xLimits.y, 1e-4f);
    EXPECT_NE(std::find(infos.begin(), infos.end(), c.logged), infos.end());
    // The reference is only read, and the start settings are the ones in use afterwards.
    EXPECT_EQ(hd->Offset.z, -20);
    EXPECT_EQ(hd->YLimits, Vector2(0, 50));
    EXPECT_EQ(rig.CurrentSettings(), start);
    EXPECT_EQ(start->Offset.z, -20);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(CameraControllerTest, FirstRunSnapsToTheTargetThenEasesToItsOffset) {
  start->Smoothness = 0.5f;
  CameraController& rig = MakeRig({4, 7, 0});
  world.RunFrame(0);  // the first run alone: a frame of no time moves nothing
  ExpectNear(CameraAt(), {4, 7, 0});
  EXPECT_EQ(rig.InitPosition(), Vector3(4, 7, 0));
  ASSERT_NE(rig.Target(), nullptr);

  // The smoothing keeps its velocity from move to move.
  Vector3 expected = CameraAt(), velocity{};
  for (int i = 0; i < 20; ++i) {
    RunFrames(1);
    expected = engine::SmoothDamp(expected, Vector3(4, 9, -20), velocity, 0.5f, engine::kInfinity, kFrame);
    ExpectNear(CameraAt(), expected, 1e-4f);
  }
  EXPECT_GT(CameraAt().y, 7.5f);
  EXPECT_LT(CameraAt().y, 9.0f);
}

// --- Locks and limits -------------------------------------------------------------------------------

struct FollowCase {
  const char* name;
  bool lockX, useX, lockY, useY;
  Vector2 xLimits, yLimits;
  Vector3 targetAt, desired;
};

TEST_F(CameraControllerTest, LocksAndLimitsShapeTheDesiredPosition) {
  // The rig starts with its target at (1, 1): that is the locked position. The offset is (0, 2, -20).
  const FollowCase cases[] = {
      {"free", false, false, false, false, {}, {}, {5, 6, 1}, {5, 8, -19}},
      {"x locked", true, false, false, false, {}, {}, {5, 6, 0}, {1, 8, -20}},
      {"y locked", false, false, true, false, {}, {}, {5, 6, 0}, {5, 1, -20}},
      {"x limits", false, true, false, false, {-2, 2}, {}, {5, 6, 0}, {2, 8, -20}},
      {"locked x still clamped", true, true, false, false, {3, 4}, {}, {5, 6, 0}, {3, 8, -20}},
      {"y limits, below", false, false, false, true, {}, {10, 20}, {0, 6, 0}, {0, 10, -20}},
      {"y limits, above", false, false, false, true, {}, {10, 20}, {0, 30, 0}, {0, 20, -20}},
      {"both limits, z untouched", false, true, false, true, {0, 0}, {0, 0}, {5, 6, 7}, {0, 0, -13}},
      {"limits the wrong way round: the minimum wins", false, true, false, false, {4, -4}, {}, {0, 6, 0}, {4, 8, -20}},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    start = NewSettings();
    start->LockXAxis = c.lockX;
    start->useXLimits = c.useX;
    start->LockYAxis = c.lockY;
    start->useYLimits = c.useY;
    start->XLimits = c.xLimits;
    start->YLimits = c.yLimits;
    MakeRig({1, 1, 0});
    RunFrames(1);
    MoveTarget(c.targetAt);
    RunFrames(1);
    ExpectNear(controller->DesiredPosition(), c.desired, 1e-6f);
    ExpectNear(CameraAt(), c.desired);
  }
}

// --- Moments ----------------------------------------------------------------------------------------

// Moves the target one unit along x in each frame step; it runs after the camera's frame step.
class Walker : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> walked;
 protected:
  void OnFrame() override {
    if (walked) walked->transform().Translate({1, 0, 0});
  }
};

TEST_F(CameraControllerTest, FollowsInTheMomentItsSettingsChoose) {
  struct Case {
    Mode mode;
    float frame;
    std::vector<float> xs;  // the camera's x after each frame, the walk being one unit per frame
  };
  // Every frame sees the walk of the frame before; after-frame sees this frame's; physics steps of
  // 0.02 s come every other 0.01 s frame, before the walk.
  const Case cases[] = {
      {Mode::EveryFrame, kFrame, {0, 1, 2, 3}},
      {Mode::AfterFrameUpdates, kFrame, {1, 2, 3, 4}},
      {Mode::EveryPhysicsStep, 0.01f, {0, 0, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    start = NewSettings();
    start->UpdateMode = c.mode;
    MakeRig();
    world.CreateObject("Walker")->AddComponent<Walker>()->walked = target;
    std::vector<float> xs;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      RunFrames(1, c.frame);
      xs.push_back(std::round(CameraAt().x * 100) / 100);
    }
    EXPECT_EQ(xs, c.xs);
    world.DestroyImmediate(&controller->Owner());
  }
}

// --- Freezing -----------------------------------------------------------------------------------------

TEST_F(CameraControllerTest, FrozenOrTargetlessCameraStaysPutButCanStillBeForced) {
  CameraController& rig = MakeRig();
  RunFrames(2);
  const Vector3 before = CameraAt();
  rig.FreezeCamera();
  EXPECT_EQ(rig.Target(), nullptr);
  MoveTarget({10, 10, 0});
  RunFrames(10);
  EXPECT_EQ(CameraAt(), before);

  rig.ForceToDesiredPosition({3, 4, 5});
  EXPECT_EQ(CameraAt(), Vector3(3, 4, 5));
  RunFrames(3);
  EXPECT_EQ(CameraAt(), Vector3(3, 4, 5));

  // A destroyed target stops the follow the same way, without a word (it goes at the end of the frame).
  MakeRig();
  RunFrames(1);
  world.Destroy(target);
  RunFrames(1);
  const Vector3 placed = CameraAt();
  target = nullptr;
  RunFrames(5);
  EXPECT_EQ(controller->Target(), nullptr);
  EXPECT_EQ(CameraAt(), placed);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CameraControllerTest, ForcedSpawnPointThenEasesToTheOffset) {
  start->Smoothness = 0.2f;
  CameraController& rig = MakeRig();
  RunFrames(1);
  MoveTarget({0, 30, 0});
  rig.ForceToDesiredPosition({0, 30, 0});
  EXPECT_EQ(CameraAt(), Vector3(0, 30, 0));
  RunFrames(1);
  EXPECT_GT(CameraAt().y, 30.0f);
  EXPECT_LT(CameraAt().y, 32.0f);
  RunFrames(120);
  ExpectNear(CameraAt(), {0, 32, -20}, 1e-2f);
}

TEST_F(CameraControllerTest, MissingReferencesEndTheFirstRunWithTheirName) {
  MakeRig({5, 5, 0});
  SetSettings("HDbaseSettings", nullptr);
  RunFrames(3);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("HDbaseSettings"), std::string::npos) << errors[0];
  EXPECT_EQ(CameraAt(), Vector3());
  EXPECT_EQ(controller->Target(), nullptr);
  EXPECT_EQ(base->Offset.z, -20);  // nothing was half-fitted
}

// --- Smart mode -------------------------------------------------------------------------------------

class SmartCameraTest : public CameraControllerTest {
 protected:
  SmartCameraTest() {
    smart->useSmartCamera = true;
  }
  /// Steps the target by `step` each frame for `frames` frames; true when the camera moved in any.
  bool WalkAndWatch(Vector3 step, int frames) {
    bool moved = false;
    for (int i = 0; i < frames; ++i) {
      MoveTarget(target->transform().Position() + step);
      const Vector3 before = CameraAt();
      RunFrames(1);
      moved = moved || CameraAt() != before;
    }
    return moved;
  }
  CameraSettings* smart = NewSettings();
};

TEST_F(SmartCameraTest, FollowsFreelyForTwoSecondsThenOnlyAfterLongMoves) {
  start = smart;
  MakeRig();
  RunFrames(1);
  // The start pause: every frame follows.
  for (int i = 0; i < 60; ++i) {
    MoveTarget({0, 0.1f * float(i), 0});
    RunFrames(1);
    ASSERT_NEAR(CameraAt().y, 0.1f * float(i) + 2, 1e-3f) << "frame " << i;
  }
  RunFrames(70);  // past the pause; the move asked for at the start is spent
  const Vector3 rested = CameraAt();

  // Less than sqrt(0.5) ≈ 0.71 units in all: never enough for a check to ask for a move.
  EXPECT_FALSE(WalkAndWatch({0, 0.01f, 0}, 60));
  EXPECT_EQ(CameraAt(), rested);

  // One unit at once is past the threshold: the next check asks, and the camera takes one step.
  MoveTarget(target->transform().Position() + Vector3(0, 1, 0));
  int moves = 0;
  for (int i = 0; i < 20; ++i) {  // longer than a check interval
    const Vector3 before = CameraAt();
    RunFrames(1);
    moves += CameraAt() != before;
  }
  EXPECT_EQ(moves, 1);
  EXPECT_NEAR(CameraAt().y, target->transform().Position().y + 2, 1e-3f);
}

TEST_F(SmartCameraTest, MovesAtMostOncePerCheck) {
  start = smart;
  start->smartUpdateDelay = 0.5f;
  MakeRig();
  RunFrames(150);  // past the 2 s pause
  int moves = 0;
  for (int i = 0; i < 120; ++i) {  // 2 s of a fast target: checks at 0.5 s intervals
    MoveTarget(target->transform().Position() + Vector3(0, 1, 0));
    const Vector3 before = CameraAt();
    RunFrames(1);
    moves += CameraAt() != before;
  }
  EXPECT_GE(moves, 3);
  EXPECT_LE(moves, 5);
}

TEST_F(SmartCameraTest, ChangingToSmartSettingsLaterStopsTheCamera) {
  CameraController& rig = MakeRig();  // non-smart start: no pause, no check
  RunFrames(5);
  rig.ChangeSettings(smart);
  EXPECT_EQ(rig.CurrentSettings(), smart);
  const Vector3 stopped = CameraAt();
  EXPECT_FALSE(WalkAndWatch({0, 1, 0}, 200));
  EXPECT_EQ(CameraAt(), stopped);
}

TEST_F(SmartCameraTest, ChangingFromSmartToPlainSettingsFollowsEveryFrameAgain) {
  start = smart;
  CameraController& rig = MakeRig();
  RunFrames(180);
  CameraSettings* plain = NewSettings();
  rig.ChangeSettings(plain);
  for (int i = 1; i <= 10; ++i) {
    MoveTarget({0, 0.01f * float(i), 0});
    RunFrames(1);
    ASSERT_NEAR(CameraAt().y, 0.01f * float(i) + 2, 1e-3f);
  }
  EXPECT_THROW(rig.ChangeSettings(nullptr), std::invalid_argument);  // refused: the settings stay
  EXPECT_EQ(rig.CurrentSettings(), plain);
}

// --- The sandbox's settings ---------------------------------------------------------------------------

TEST_F(CameraControllerTest, SandboxSettingsLoadAndFitATallScreen) {
  engine::SetAssetRoot(MYCO_ASSET_DIR);
  std::string error;
  CameraSettings* hdFile = engine::LoadAsset<CameraSettings>("settings/camera/hd_base.json", error);
  ASSERT_NE(hdFile, nullptr) << error;
  CameraSettings* baseFile = engine::LoadAsset<CameraSettings>("settings/camera/base.json", error);
  ASSERT_NE(baseFile, nullptr) << error;
  CameraSettings* smartFile = engine::LoadAsset<CameraSettings>("settings/camera/smart_start.json", error);
  ASSERT_NE(smartFile, nullptr) << error;
  EXPECT_TRUE(smartFile->useSmartCamera);
  EXPECT_EQ(smartFile->Offset, hdFile->Offset);
  EXPECT_LE(hdFile->Offset.z, -12);
  EXPECT_GE(hdFile->Offset.z, -20);

  engine::Screen::SetSize({1080, 2340});
  hd = hdFile;
  base = start = baseFile;
  MakeRig({1, 5, 0});
  RunFrames(240);
  const float fittedZ = hdFile->Offset.z * 2340.0f / 1080.0f / 1.7777778f;
  ExpectNear(CameraAt(), {1, 5 + hdFile->Offset.y, fittedZ}, 1e-2f);
  engine::UnloadAllAssets();
}

}  // namespace
}  // namespace game
