// Steering: the touch pusher and its drag switch (off-plane touches, slides off the plane, input
// switched off mid-touch, no colony), the mouse pusher, the colony focus and the first-touch event.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/asset_database.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "game/foundation/game_event_listener.h"
#include "game/foundation/variables.h"
#include "game/input/touch_manager_settings.h"
#include "game/input/user_input.h"
#include "game/level/destroy_movement.h"
#include "game/level/mushroom_focus.h"
#include "game/level/player_first_level_input.h"
#include "game/level/pusher.h"
#include "tests/game/level/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Steers a pusher through simulated input and checks where it ends up, whether it is shown and
// what drag is written. The fixture builds the camera, the plane, an inactive pusher and the input
// switch; a test then adds the steering component and, where needed, a colony bound to the same
// drag variable. World points are projected through the camera to screen positions and written
// into the global input state, and the next world frame lets the components react. Components must
// be fully wired before the first frame, because their first run already reads the pusher and
// writes the drag.
constexpr int kPlaneLayer = 12;
constexpr int kPusherLayer = 13;

/// Camera at z = -20 looking at an input plane 4 × 8 around the origin; a hidden kinematic pusher.
class SteeringTest : public LevelTest {
 protected:
  SteeringTest() {
    engine::Screen::SetSize({1000, 2000});
    UserInput::ResetTouchManagerForTests();
    // Unloading has to come before AddAsset, or the settings registered on the next line would be
    // dropped again.
    engine::UnloadAllAssets();
    engine::AddAsset("resources/touchSettings.json", std::make_unique<TouchManagerSettings>());
    // `input` is a reference to the global state, so this overwrites that state in place and
    // clears fingers, buttons and flags left by an earlier test.
    input = engine::InputState();

    engine::SceneObject* camObject = world.CreateObject("Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -20});
    camera = camObject->AddComponent<engine::Camera>();

    plane = world.CreateObject("InputPlane");
    plane->SetLayer(kPlaneLayer);
    auto* box = plane->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    // Centred on the origin, the box spans x from -2 to 2 and y from -4 to 4. Test points such as
    // (3, 0) or (3, 5) are therefore off the plane, while (-1.5, -3) is on it.
    box->SetSize({4, 8});

    engine::SceneObject* pusherObject = world.CreateObject("Pusher");
    pusherObject->SetLayer(kPusherLayer);
    // Lies below the plane's lower edge at y = -4, where no touch on the plane can put it. A
    // desiredPosition of (0, -6) after the first run must therefore come from the pusher itself.
    pusherObject->transform().SetPosition({0, -6, 0});
    pusherBody = pusherObject->AddComponent<engine::RigidBody>();
    pusherBody->SetKind(engine::BodyKind::Kinematic);
    pusherObject->AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
    pusherObject->SetActive(false);

    switcher = world.CreateObject("Input")->AddComponent<UserInput>();
    switcher->SetActive(true);
    // Differs from both the passive drag 1 and the active drag 10, so a value still at 5 proves
    // that nothing was written.
    sharedDrag.Value = 5;
  }
  // Input state and screen size are global and outlive the fixture, so both are set again for
  // whichever test runs next.
  ~SteeringTest() override {
    input = engine::InputState();
    engine::Screen::SetSize({1080, 2340});
  }

  // Returns the component so that a test can still change its fields before the first Frame, as
  // the test without a pusher does.
  DestroyMovement& AddTouchSteering() {
    steering = plane->AddComponent<DestroyMovement>();
    steering->bodyPusher = pusherBody;
    // The mask is a set of layer bits, not a layer number. The pusher sits on layer 13, so it is
    // not selected even when it lies under the finger.
    steering->mask = static_cast<int>(engine::LayerBit(kPlaneLayer));
    steering->drag.UseConstant = false;
    steering->drag.Variable = &sharedDrag;
    return *steering;
  }
  // Binds the colony to the very variable the steering writes, which lets ExpectDrag follow a
  // value from the steering through to the container bodies.
  void AddColonyOnTheSharedDrag() {
    MakeColony(2);
    colony->bodyDrag.UseConstant = false;
    colony->bodyDrag.Variable = &sharedDrag;
  }

  /// One frame of 1/60 s; `events` feeds the input between the frame's start and the World's frame.
  template <class Fn>
  void Frame(Fn&& events) {
    // BeginFrame must open the input frame before the events arrive, and the world must run after
    // them, so that components see the input within the same call.
    input.BeginFrame();
    events();
    world.RunFrame(1.0f / 60.0f);
  }
  void Frame() { Frame([] {}); }
  // Down, Move and Up share finger id 1 and so describe one continuous touch. Each runs a whole
  // frame, which is why results can be checked right after the call.
  void Down(Vector3 at) { Frame([&] { input.FingerDown(1, Screen(at)); }); }
  void Move(Vector3 to) { Frame([&] { input.FingerMove(1, Screen(to)); }); }
  void Up() { Frame([&] { input.FingerUp(1); }); }

  [[nodiscard]] Vector2 Screen(Vector3 point) const {
    const Vector3 s = camera->WorldToScreenPoint(point);
    return {s.x, s.y};
  }
  [[nodiscard]] bool PusherShown() const { return pusherBody->Owner().ActiveSelf(); }
  [[nodiscard]] Vector3 PusherAt() const { return pusherBody->transform().Position(); }
  // Checks the variable and, when a colony exists, the linear drag of every container's body too,
  // so a value that was stored but not passed on also fails.
  void ExpectDrag(float value) const {
    EXPECT_FLOAT_EQ(sharedDrag.Value, value);
    if (!colony) return;
    for (const auto& container : colony->_subGroupContainers)
      EXPECT_FLOAT_EQ(container->GetComponent<engine::RigidBody>()->LinearDrag(), value) << container->Name();
  }
  // Compares x and y only; a difference in z goes unnoticed.
  static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
  }

  // Bound by its initialiser, which runs before the constructor body, so the constructor can
  // already use it.
  engine::InputState& input = engine::GameInput();
  FloatVariable sharedDrag;
  engine::Camera* camera = nullptr;
  engine::SceneObject* plane = nullptr;
  engine::RigidBody* pusherBody = nullptr;
  UserInput* switcher = nullptr;
  DestroyMovement* steering = nullptr;
};

TEST_F(SteeringTest, AFingerOnThePlaneCarriesThePusherAndHoldsTheDragUpUntilItLifts) {
  AddColonyOnTheSharedDrag();
  AddTouchSteering();
  Frame();
  ExpectDrag(1);  // the first run starts passive
  ExpectNear(steering->desiredPosition, {0, -6, 0});

  Down({1, 2, 0});
  EXPECT_TRUE(PusherShown());
  ExpectNear(PusherAt(), {1, 2, 0});
  ExpectDrag(10);
  Move({-1.5f, -3, 0});
  ExpectNear(PusherAt(), {-1.5f, -3, 0});
  // touchDownPosition follows the finger: after the move it is expected at (-1.5, -3), not at (1,
  // 2) where the touch began.
  ExpectNear(steering->touchDownPosition, {-1.5f, -3, 0});
  Up();
  EXPECT_FALSE(PusherShown());
  ExpectDrag(1);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SteeringTest, ATouchBegunOffThePlaneMovesTheHiddenPusherAndItsReleaseStillSetsThePassiveDrag) {
  AddColonyOnTheSharedDrag();
  AddTouchSteering();
  Frame();
  Down({3, 0, 0});  // beside the plane
  EXPECT_FALSE(PusherShown());
  ExpectDrag(1);
  Move({1, 1, 0});
  EXPECT_FALSE(PusherShown());
  ExpectNear(PusherAt(), {1, 1, 0});
  // The drag is already 1 here, so a release that wrote nothing would look correct. Setting 7
  // first makes the final 1 prove that the release wrote it.
  sharedDrag.Value = 7;
  Up();
  EXPECT_FALSE(PusherShown());
  ExpectDrag(1);
}

TEST_F(SteeringTest, ASlideOffThePlaneLeavesThePusherAtTheLastPointOnIt) {
  AddTouchSteering();
  Frame();
  Down({0, 0, 0});
  Move({1, 1, 0});
  // Leaves through the side at x = 3 and then also passes the top at y = 5. Neither point may
  // replace (1, 1), the last one on the plane.
  Move({3, 1, 0});
  Move({3, 5, 0});
  EXPECT_TRUE(PusherShown());
  ExpectNear(PusherAt(), {1, 1, 0});
  Up();
  EXPECT_FALSE(PusherShown());
}

TEST_F(SteeringTest, InputSwitchedOffWhileAFingerIsDownKeepsThePusherAndTheActiveDragUntilTheNextHeardRelease) {
  AddColonyOnTheSharedDrag();
  AddTouchSteering();
  Frame();
  Down({0, 0, 0});
  switcher->SetActive(false);
  // The switch is off, so this release goes unheard: the pusher stays shown and the drag stays at
  // 10.
  Up();
  Frame();
  EXPECT_TRUE(PusherShown());
  ExpectDrag(10);

  switcher->SetActive(true);
  Down({3, 0, 0});  // off the plane: only its release counts
  Up();
  EXPECT_FALSE(PusherShown());
  ExpectDrag(1);
}

TEST_F(SteeringTest, WithoutAColonyTheDragIsStillWritten) {
  AddTouchSteering();
  Frame();
  EXPECT_FLOAT_EQ(sharedDrag.Value, 1);
  Down({0, 0, 0});
  EXPECT_FLOAT_EQ(sharedDrag.Value, 10);
  Up();
  EXPECT_FLOAT_EQ(sharedDrag.Value, 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SteeringTest, WithoutAPusherTheFirstRunSaysSoAndTouchesDoNothing) {
  AddTouchSteering().bodyPusher = nullptr;
  Frame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bodyPusher is not set"), std::string::npos) << errors[0];
  Down({0, 0, 0});
  Up();
  // The initial 5 survives, so without a pusher neither the passive nor the active drag is
  // written.
  EXPECT_FLOAT_EQ(sharedDrag.Value, 5);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SteeringTest, TheMousePusherIsDrivenTowardsThePointerWhileAPressThatBeganOnThePlaneLasts) {
  // Keeps the mouse from also being reported as a touch, so the component is tested on mouse input
  // alone.
  input.mouseActsAsTouch = false;
  auto* mouse = plane->AddComponent<Pusher>();
  mouse->bodyPusher = pusherBody;
  mouse->mask = static_cast<int>(engine::LayerBit(kPlaneLayer));
  mouse->velocityMutliplier = 10;
  auto frames = [&](int n) { for (int i = 0; i < n; ++i) Frame(); };

  Frame([&] { input.MouseButtonDown(engine::MouseButton::Left, Screen({3, 0, 0})); });
  EXPECT_FALSE(mouse->inputDownOnSphere);
  EXPECT_FALSE(PusherShown());
  Frame([&] { input.MouseButtonUp(engine::MouseButton::Left, Screen({3, 0, 0})); });

  Frame([&] { input.MouseButtonDown(engine::MouseButton::Left, Screen({1, 1, 0})); });
  EXPECT_TRUE(mouse->inputDownOnSphere);
  EXPECT_TRUE(PusherShown());
  // One second of frames. The pusher is driven to the target rather than placed on it, hence the
  // wider tolerance of 0.01 in the check.
  frames(60);
  ExpectNear(PusherAt(), {1, 1, 0}, 0.01f);
  Frame([&] { input.MouseMove(Screen({-1, -2, 0})); });
  frames(60);
  ExpectNear(PusherAt(), {-1, -2, 0}, 0.01f);
  Frame([&] { input.MouseMove(Screen({5, -2, 0})); });  // off the plane: the target stays
  frames(30);
  ExpectNear(mouse->desiredPosition, {-1, -2, 0});
  ExpectNear(PusherAt(), {-1, -2, 0}, 0.01f);

  Frame([&] { input.MouseButtonUp(engine::MouseButton::Left, Screen({5, -2, 0})); });
  EXPECT_FALSE(mouse->inputDownOnSphere);
  EXPECT_FALSE(PusherShown());
  EXPECT_FLOAT_EQ(sharedDrag.Value, 5);  // the mouse pusher leaves the drag alone
}

TEST_F(SteeringTest, TheFocusWaitsForAColonyThenFollowsTheCentreOfMassOfItsFirstContainer) {
  auto* focus = world.CreateObject("Focus")->AddComponent<MushroomFocus>();
  focus->transform().SetPosition({0, 9, 0});
  RunSteps(3);
  ExpectNear(focus->transform().Position(), {0, 9, 0});

  MakeColony(1);
  engine::SceneObject* container = colony->_subGroupContainers[0].Get();
  container->transform().SetPosition({3, 4, 0});
  engine::SceneObject* part = world.CreateObject("Part", container);
  // With the container at (3, 4), this puts the only collider at (4, 4). The final check thus
  // tells the centre of mass from the container's own position.
  part->transform().SetLocalPosition({1, 0, 0});
  part->AddComponent<engine::CircleCollider>();
  colony->BeginSimulation();
  RunSteps(1);  // found in this step, followed from the next
  ExpectNear(focus->transform().Position(), {0, 9, 0});
  RunSteps(1);
  ExpectNear(focus->transform().Position(), {4, 4, 0});
}

TEST_F(SteeringTest, TheFirstTouchRaisesTheEventOnceAndLaterTouchesNothing) {
  GameEvent firstTouch;
  auto* listener = world.CreateObject("Hint")->AddComponent<GameEventListener>();
  firstTouch.RegisterListener(listener);
  int raised = 0;
  listener->response.AddHandler([&] { ++raised; });
  auto* first = world.CreateObject("FirstLevel")->AddComponent<PlayerFirstLevelInput>();
  first->OnFirstTouch = &firstTouch;

  Down({3, 0, 0});  // anywhere on the screen counts
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(first->Done());
  EXPECT_FALSE(first->Enabled());
  Up();
  // The component disabled itself after the first touch. Enabling it by hand shows that the event
  // stays silent even when the component could run again.
  first->SetEnabled(true);
  Down({0, 0, 0});
  EXPECT_EQ(raised, 1);
  // The event is a local and ends before the fixture's world does, so the listener is taken off
  // while both still exist.
  firstTouch.UnregisterListener(listener);
}

}  // namespace
}  // namespace game::testing
