// The order of component callbacks across frames, activation, enabling and destruction.
#include <gtest/gtest.h>

#include "tests/engine/scene/world_fixture.h"

namespace engine::testing {
namespace {

// Pins down the order of component callbacks by having components write tagged entries into the
// fixture's shared call log, which the tests compare with an exact list. Creating and enabling are
// reported as soon as an object is live, while the first run waits for a frame; a frame then goes
// through physics steps, the frame step and the after-frame step. The log is held by reference, so
// it must outlive the components, and tests clear it between phases to compare just what follows.
// Many frames last 0.005 seconds to stay below the 0.02 physics step.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void OnCreated() override { Add("created"); }
  void OnEnabled() override { Add("enabled"); }
  void OnDisabled() override { Add("disabled"); }
  void OnFirstRun() override { Add("first"); }
  void OnPhysicsStep() override { Add("physics"); }
  void OnFrame() override { Add("frame"); }
  void OnAfterFrame() override { Add("after"); }
  void OnDestroyed() override { Add("destroyed"); }

 private:
  void Add(const char* what) { log_.push_back(tag_ + ":" + what); }
  std::vector<std::string>& log_;
  std::string tag_;
};

using Lifecycle = WorldTest;

TEST_F(Lifecycle, FramesWithSeveralPhysicsSteps) {
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<Recorder>(calls, "a");
  // Both callbacks have already run when AddComponent returns; the first run is missing because no
  // frame has started.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:created", "a:enabled"}));
  calls.clear();

  world.RunFrame(0.05f);  // 2 steps of 0.02, 0.01 left over
  EXPECT_EQ(calls, (std::vector<std::string>{"a:first", "a:physics", "a:physics", "a:frame", "a:after"}));
  calls.clear();
  world.RunFrame(0.01f);  // the left-over makes one more step
  EXPECT_EQ(calls, (std::vector<std::string>{"a:physics", "a:frame", "a:after"}));
  calls.clear();
  world.RunFrame(0.005f);  // not enough for a step
  EXPECT_EQ(calls, (std::vector<std::string>{"a:frame", "a:after"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<Recorder>(calls, "a");
  // At scale zero, frames go on but add no simulated time, so no steps build up to be caught up on
  // later. The sixty frames after that give 1 / 0.02 = 50 steps.
  clock.SetTimeScale(0);
  RunFrames(10);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:physics"), 0);
  clock.SetTimeScale(1);
  RunFrames(60);  // one second: fifty steps
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:physics"), 50);
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivation) {
  SceneObject* parent = world.CreateObject("parent");
  parent->SetActive(false);
  SceneObject* child = world.CreateObject("child", parent);
  // A component under an inactive parent does not even get its created callback. Both created and
  // enabled arrive inside the parent's SetActive(true), not on the next frame.
  child->AddComponent<Recorder>(calls, "c");
  RunFrames(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c:created", "c:enabled"}));
  calls.clear();
  RunFrames(1);
  EXPECT_EQ(calls.front(), "c:first");

  calls.clear();
  // Deactivation reports disabled to the child at once and destroys nothing.
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"c:disabled"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoStepsAndFirstRunWaits) {
  SceneObject* o = world.CreateObject("o");
  auto* r = o->AddComponent<Recorder>(calls, "a");
  r->SetEnabled(false);
  // Drops the created, enabled and disabled entries of the setup, so that an empty log means the
  // two frames called nothing.
  calls.clear();
  RunFrames(2);
  EXPECT_TRUE(calls.empty());
  // Enabling is reported immediately, but the first run is still owed and comes ahead of the
  // physics step in the next frame. With frames of a sixtieth, the left-over of the two earlier
  // ones brings exactly one step: 3/60 is 0.05, two steps in total, one of them already spent.
  r->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:enabled", "a:first", "a:physics", "a:frame", "a:after"}));
}

TEST_F(Lifecycle, ComponentAddedDuringFrameStepStartsNextFrame) {
  class Spawner : public Component {
   public:
    explicit Spawner(std::vector<std::string>& log) : log_(log) {}
    // The flag limits this to one spawn; without it the second frame would add another recorder
    // and log its creation too.
    void OnFrame() override {
      if (!done_) Owner().AddComponent<Recorder>(log_, "late");
      done_ = true;
    }
    std::vector<std::string>& log_;
    bool done_ = false;
  };
  world.CreateObject("o")->AddComponent<Spawner>(calls);
  // The new component is created and enabled within the running frame step, yet gets neither its
  // frame nor its after-frame call until the next frame, where its first run comes before them.
  world.RunFrame(0.005f);
  EXPECT_EQ(calls, (std::vector<std::string>{"late:created", "late:enabled"}));
  calls.clear();
  world.RunFrame(0.005f);
  EXPECT_EQ(calls, (std::vector<std::string>{"late:first", "late:frame", "late:after"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
  class SelfDestruct : public Component {
   public:
    explicit SelfDestruct(std::vector<std::string>& log) : log_(log) {}
    void OnFrame() override {
      // During a frame, Destroy just queues the object, so Owner() can still be used on the next
      // line and the after-frame callback still arrives.
      GetWorld().Destroy(&Owner());
      log_.push_back(Owner().IsDestroyQueued() ? "queued" : "gone");
    }
    void OnAfterFrame() override { log_.push_back("after-still-here"); }
    void OnDestroyed() override { log_.push_back("destroyed"); }
    std::vector<std::string>& log_;
  };
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<SelfDestruct>(calls);
  SceneObject* child = world.CreateObject("child", o);
  child->AddComponent<Recorder>(calls, "child");
  Handle<SceneObject> handle(o), childHandle(child);
  calls.clear();

  world.RunFrame(0.005f);
  // The whole frame finishes for parent and child before teardown. The child is then disabled
  // first, and the destroyed callbacks go from parent to child. SelfDestruct does not override
  // OnDisabled, so it leaves no entry for that.
  EXPECT_EQ(calls, (std::vector<std::string>{"child:first", "queued", "child:frame", "after-still-here",
                                             "child:after", "child:disabled", "destroyed", "child:destroyed"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(world.ActiveScene().Roots().size(), 0u);
}

TEST_F(Lifecycle, DestroyOutsidePlayIsImmediateAndHandlesReadEmpty) {
  SceneObject* o = world.CreateObject("o");
  auto* r = o->AddComponent<Recorder>(calls, "a");
  Handle<Recorder> rh(r);
  Handle<SceneObject> oh(o);
  // With no frame running there is nothing to wait for: the object is gone when Destroy returns,
  // and handles to it and to its component both read as empty.
  world.Destroy(o);
  EXPECT_FALSE(oh);
  EXPECT_FALSE(rh);
  EXPECT_EQ(calls.back(), "a:destroyed");
  // The slot is reused with a new generation: the old handles stay empty.
  SceneObject* again = world.CreateObject("again");
  EXPECT_FALSE(oh);
  EXPECT_TRUE(Handle<SceneObject>(again));
}

TEST_F(Lifecycle, HoldDelaysCallbacksUntilRelease) {
  SceneObject* o;
  {
    // While the hold is in scope, new objects exist but get no callbacks and are not found by
    // searches. Its destructor releases them, which is why created and enabled appear right after
    // the closing brace.
    World::Hold hold(world);
    o = world.CreateObject("held");
    o->AddComponent<Recorder>(calls, "h");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(world.FindObject("held"), nullptr);  // not running yet
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"h:created", "h:enabled"}));
  EXPECT_EQ(world.FindObject("held"), o);

  // A copy built under a live parent stays out of searches until its hold ends, as a template does.
  {
    World::Hold hold(world);
    // Being attached to a running parent does not start the copy early; the hold decides.
    world.CreateObject("copy")->SetParent(o, false);
    EXPECT_EQ(world.FindObject("copy"), nullptr);
  }
  EXPECT_NE(world.FindObject("copy"), nullptr);
}

TEST_F(Lifecycle, FindByTypeAndTagSkipInactive) {
  SceneObject* a = world.CreateObject("a");
  a->SetTag("Player");
  a->AddComponent<Recorder>(calls, "a");
  SceneObject* b = world.CreateObject("b");
  b->SetTag("Player");
  b->SetActive(false);
  // Object b carries the same tag but is inactive, so a alone is found. Once a is inactive as
  // well, searches by type and by tag both return null, though the objects still exist.
  std::vector<SceneObject*> tagged;
  world.FindObjectsWithTag("Player", tagged);
  EXPECT_EQ(tagged, std::vector<SceneObject*>{a});
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());
  a->SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
}

TEST_F(Lifecycle, ExceptionEndsOnlyThatCallback) {
  class Thrower : public Component {
   public:
    // The exception must not leave RunFrame: the recorder on the other object still gets its first
    // run, frame and after-frame calls.
    void OnFrame() override { throw std::out_of_range("index 3"); }
  };
  world.CreateObject("t")->AddComponent<Thrower>();
  world.CreateObject("r")->AddComponent<Recorder>(calls, "r");
  calls.clear();
  world.RunFrame(0.005f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:first", "r:frame", "r:after"}));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(Lifecycle, HooksRunInTheirMomentAndMayChangeTheListWhileRunning) {
  World::HookId self = 0;
  // The id is declared before the hook because the lambda captures it by reference and reads it
  // when it runs, after AddHook has returned and filled it in.
  self = world.AddHook(FrameHook::Render, [&] {
    calls.push_back("render");
    // Removing itself and adding another hook in the middle of the Render pass must not disturb
    // that pass. The added hook waits for the second frame, as it would otherwise be logged twice.
    world.RemoveHook(self);
    world.AddHook(FrameHook::Render, [&] { calls.push_back("added"); });
  });
  world.AddHook(FrameHook::BeforeSimulation, [&] { calls.push_back("tweens"); });
  world.AddHook(FrameHook::PhysicsStep, [&] { calls.push_back("simulate"); });
  world.RunFrame(0.02f);
  world.RunFrame(0.005f);
  EXPECT_EQ(calls, (std::vector<std::string>{"tweens", "simulate", "render", "added"}));
}

}  // namespace
}  // namespace engine::testing
