// Copies and template instances: references inside the copy point at the copies, outside ones stay.
#include <gtest/gtest.h>

#include "engine/data/instantiate.h"
#include "engine/data/object_template.h"
#include "tests/engine/data/data_fixture.h"

namespace engine::testing {
namespace {

// Loads a small colony whose component refers to its own child, to itself and to an object
// outside, then copies it and checks where each reference points. The same fixture covers
// templates placed in scenes, with overrides at several levels, and templates instantiated from
// code. A copy is built with its fields and references in place before its OnCreated runs, so the
// value recorded there shows whether the order held. Failed copies are checked for their message
// and for leaving no objects behind.
class Instantiating : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Write("values/Coins.json", R"({"type": "Tally", "fields": {"Value": 1}})");
    // "Outside" is a sibling of the colony and so not part of the copied subtree. The references
    // sit in single handles, a list, a nested struct and event entries, because each kind has to
    // be remapped.
    Write("scenes/Copies.json", R"({"type": "Scene", "objects": [
      {"name": "Outside", "components": [{"type": "Counter"}]},
      {"name": "Colony", "position": [5, 0, 0], "components": [{"type": "Kinds", "fields": {
         "object": "Colony/Cell", "counter": "Colony/Cell", "tally": "values/Coins.json",
         "objects": ["Outside", "Colony", "Colony/Cell"],
         "branch": {"leaf": {"object": "Outside"}},
         "onPoke": [{"target": "Colony/Cell", "call": "Counter.Hit"}, {"target": "Outside", "call": "Counter.Hit"},
                    {"target": "Outside", "call": "Counter.Pick", "argument": "Colony/Cell"}]}}],
       "children": [{"name": "Cell", "position": [1, 0, 0], "components": [{"type": "Counter", "fields": {"hits": 2}}]}]}
    ]})");
    ASSERT_EQ(LoadScene("Copies"), "");
    outside = world.FindObject("Outside");
    colony = world.FindObject("Colony");
  }
  SceneObject* outside = nullptr;
  SceneObject* colony = nullptr;
};

TEST_F(Instantiating, ACopyRemapsReferencesInsideItAndKeepsThoseOutside) {
  SceneObject* copy = Instantiate(*colony);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, colony);
  SceneObject* cell = copy->Find("Cell");
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell, colony->Find("Cell"));
  EXPECT_EQ(cell->GetComponent<Counter>()->hits, 2);
  // The copy keeps the local position of its source when no position is given.
  EXPECT_EQ(copy->transform().LocalPosition(), Vector3(5, 0, 0));

  const Kinds& k = *copy->GetComponent<Kinds>();
  EXPECT_EQ(k.object.Get(), cell);
  EXPECT_EQ(k.counter.Get(), cell->GetComponent<Counter>());
  EXPECT_EQ(k.tally, colony->GetComponent<Kinds>()->tally);  // assets are shared, never copied
  ASSERT_EQ(k.objects.size(), 3u);
  EXPECT_EQ(k.objects[0].Get(), outside);
  EXPECT_EQ(k.objects[1].Get(), copy);
  EXPECT_EQ(k.objects[2].Get(), cell);
  EXPECT_EQ(k.branch.leaf.object.Get(), outside);
  EXPECT_EQ(k.counterHitsAtCreation, 2);  // its lifecycle ran once the fields were in place

  // The copied entries hit the copied cell and the outside counter, then hand the copied cell to
  // Pick. Event targets and object arguments are therefore remapped like fields.
  const_cast<Kinds&>(k).onPoke.Invoke();
  // The copied cell goes from 2 to 3 while the source cell stays at 2, so the two share no state.
  EXPECT_EQ(cell->GetComponent<Counter>()->hits, 3);
  EXPECT_EQ(colony->Find("Cell")->GetComponent<Counter>()->hits, 2);
  EXPECT_EQ(outside->GetComponent<Counter>()->hits, 1);
  EXPECT_EQ(outside->GetComponent<Counter>()->picked.Get(), cell);
}

TEST_F(Instantiating, ACopyOfACopyAndAnUnderParentCopyKeepTheirShape) {
  // Here the copy hangs under an object that the source also refers to.
  SceneObject* first = Instantiate(*colony, outside);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent(), outside);
  // The source now has a parent, but this form passes none, so the second copy becomes a root at
  // the given position.
  SceneObject* second = Instantiate(*first, Vector3(0, 9, 0), Quaternion::Identity());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(second->transform().Position(), Vector3(0, 9, 0));
  // Remapping starts from the object being copied, so the reference leads to the second copy's own
  // cell and not to one from an earlier generation.
  EXPECT_EQ(second->GetComponent<Kinds>()->object.Get(), second->Find("Cell"));
}

TEST_F(Instantiating, ADestroyedReferenceCopiesAsEmpty) {
  // The colony's handles to this object stay in its fields but no longer lead anywhere.
  world.DestroyImmediate(outside);
  SceneObject* copy = Instantiate(*colony);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->GetComponent<Kinds>()->objects[0]);
}

TEST_F(Instantiating, UnregisteredComponentsCannotBeCopiedAndAreNamed) {
  // The component is put on the child, so the check must reach the whole subtree and not only its
  // root.
  colony->Find("Cell")->AddComponent<Unlisted>();
  // Counted after the component is added, so that the comparison below sees only what the failed
  // copy leaves.
  const size_t objectsBefore = ObjectRegistry::LiveCount();
  std::string error;
  EXPECT_EQ(TryInstantiate(*colony, nullptr, error), nullptr);
  EXPECT_NE(error.find("cannot copy \"Colony\""), std::string::npos) << error;
  EXPECT_NE(error.find("Unlisted"), std::string::npos) << error;
  EXPECT_EQ(ObjectRegistry::LiveCount(), objectsBefore);  // nothing half-built is left
  // This form has no error parameter: the caller gets null and the reason goes to the log.
  EXPECT_EQ(Instantiate(*colony), nullptr);
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.back().find("Unlisted"), std::string::npos);
}

TEST_F(Instantiating, TemplatesInScenesTakeOverridesAndCanBeReachedByPath) {
  // The template refers to its own child as "Cell/Eye". Instances below are named "Left" and
  // "Right", yet this reference still has to find the Eye of each instance.
  Write("templates/Cell.json", R"({"type": "Template", "root": {"name": "Cell", "components": [
      {"type": "Counter", "fields": {"hits": 1}},
      {"type": "Kinds", "fields": {"object": "Cell/Eye", "i": 1}}],
    "children": [{"name": "Eye", "components": [{"type": "Counter"}]}]}})");
  Write("templates/Pair.json", R"({"type": "Template", "root": {"name": "Pair", "children": [
      {"template": "templates/Cell.json", "name": "Left", "overrides": {"Counter": {"hits": 7}}},
      {"template": "templates/Cell.json", "name": "Right", "position": [2, 0, 0]}]}})");
  // A template whose root is itself a template instance.
  Write("templates/Wrapped.json", R"({"type": "Template", "root": {"template": "templates/Cell.json", "name": "Wrapped"}})");
  // An override key is a path below the instance followed by a component type: "Left/Kinds" is the
  // Kinds on the child Left, and plain "Kinds" is the one on the root. A path inside an override
  // value starts with the instance's name, as in "Wrapped/Eye".
  Write("scenes/Farm.json", R"({"type": "Scene", "objects": [
    {"template": "templates/Pair.json", "overrides": {"Left/Kinds": {"i": 5}, "Right/Eye/Counter": {"hits": 3}}},
    {"template": "templates/Wrapped.json", "overrides": {"Eye/Counter": {"hits": 9}, "Kinds": {"counter": "Wrapped/Eye"}}},
    {"name": "Watcher", "components": [{"type": "Kinds", "fields": {"object": "Pair/Right/Eye", "counter": "Pair/Left"}}]}
  ]})");
  ASSERT_EQ(LoadScene("Farm"), "");
  SceneObject* pair = world.FindObject("Pair");
  ASSERT_NE(pair, nullptr);
  SceneObject* left = pair->Find("Left");
  SceneObject* right = pair->Find("Right");
  ASSERT_TRUE(left && right);
  // Overrides stack by level and by field. Cell.json says hits 1, Pair.json makes it 7 for Left,
  // and the scene adds i = 5 without touching hits; Right keeps 1 for both.
  EXPECT_EQ(left->GetComponent<Counter>()->hits, 7);
  EXPECT_EQ(right->GetComponent<Counter>()->hits, 1);
  EXPECT_EQ(left->GetComponent<Kinds>()->i, 5);
  EXPECT_EQ(right->GetComponent<Kinds>()->i, 1);
  EXPECT_EQ(right->Find("Eye")->GetComponent<Counter>()->hits, 3);
  EXPECT_EQ(right->transform().LocalPosition(), Vector3(2, 0, 0));
  EXPECT_EQ(left->GetComponent<Kinds>()->object.Get(), left->Find("Eye"));
  const Kinds& watcher = *Get<Kinds>("Watcher");
  // Scene objects can refer to objects that come out of a template, by the same paths as to
  // written ones.
  EXPECT_EQ(watcher.object.Get(), right->Find("Eye"));
  EXPECT_EQ(watcher.counter.Get(), left->GetComponent<Counter>());
  SceneObject* wrapped = world.FindObject("Wrapped");
  ASSERT_NE(wrapped, nullptr);
  // The override passes through two templates, since Wrapped.json only points to Cell.json, where
  // Eye is written.
  EXPECT_EQ(wrapped->Find("Eye")->GetComponent<Counter>()->hits, 9);
  EXPECT_EQ(wrapped->GetComponent<Kinds>()->counter.Get(), wrapped->Find("Eye")->GetComponent<Counter>());

  std::string error;
  // Made from the asset directly, so the overrides used in the scene play no part.
  Template* cell = LoadAsset<Template>("templates/Cell.json", error);
  ASSERT_NE(cell, nullptr) << error;
  SceneObject* made = Instantiate(*cell, pair);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), pair);
  EXPECT_EQ(made->GetComponent<Kinds>()->object.Get(), made->Find("Eye"));
  EXPECT_EQ(made->GetComponent<Kinds>()->counterHitsAtCreation, -2);  // its counter field is unset
}

TEST_F(Instantiating, DuringPlayTheCopyStartsBeforeInstantiateReturns) {
  // One frame puts the world into play, so the copy is made in a running scene instead of a
  // freshly loaded one.
  world.RunFrame(1.0f / 60);
  SceneObject* copy = Instantiate(*colony);
  ASSERT_NE(copy, nullptr);
  // Read straight after the call with no further frame: the 2 is the copied cell's hits, so the
  // fields were filled before OnCreated ran.
  EXPECT_EQ(copy->GetComponent<Kinds>()->counterHitsAtCreation, 2);
  EXPECT_TRUE(copy->GetComponent<Kinds>()->IsActiveAndEnabled());
}

}  // namespace
}  // namespace engine::testing
