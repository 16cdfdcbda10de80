// Every field kind read from a scene file, saved as a template and built again, unchanged.
#include <gtest/gtest.h>

#include "engine/data/instantiate.h"
#include "engine/data/object_template.h"
#include "tests/engine/data/data_fixture.h"

namespace engine::testing {
namespace {

// Every kind of field, on objects whose paths start with `prefix`.
std::string EveryKindScene(const std::string& prefix, bool underRoot) {
  // The $ marks each place where an object path begins, so the same text serves with the objects
  // at the top level or under a root. Most values differ from the defaults in Kinds, so a field
  // that is skipped on reading shows up.
  std::string objects = R"([
    {"name": "Tools", "tag": "Respawn", "layer": 3, "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1],
     "components": [{"type": "Counter", "fields": {"hits": 4}}],
     "children": [{"name": "Spare", "active": false}]},
    {"name": "Subject",
     "components": [{"type": "Kinds", "fields": {
       "b": true, "i": -7, "f": 2.5, "s": "hello", "mood": "Sleepy",
       "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "v2i": [5, -6], "v3i": [7, 8, 9],
       "q": [0, 90, 0], "rect": [0, 0, 10, 20], "color": "#FF800040",
       "curve": [{"time": 0, "value": 0, "outTangent": "Infinity"}, {"time": 1, "value": 3, "inTangent": 1.5}],
       "gradient": {"mode": "Fixed", "colorKeys": [{"color": [1, 0, 0], "time": 0}, {"color": "#00FF00", "time": 1}],
                    "alphaKeys": [{"alpha": 0.5, "time": 0.25}]},
       "ease": "OutCubic",
       "object": "$Tools/Spare", "counter": "$Tools",
       "tally": "values/Coins.json", "tallyHandle": "values/Coins.json",
       "ints": [3, 1, 2], "objects": ["$Tools", null, "$Subject"], "eases": ["InBack", "Linear"],
       "branch": {"label": "main", "leaf": {"weight": 3, "marks": [1], "object": "$Tools"}},
       "branches": [{"label": "a", "leaves": [{"weight": 0.5}, {"marks": [4, 5]}]}, {}],
       "onPoke": [{"target": "$Tools", "call": "Counter.Add", "argument": 5},
                  {"target": "$Tools/Spare", "call": "SceneObject.SetActive", "argument": true},
                  {"asset": "values/Coins.json", "call": "Tally.Bump"},
                  {"target": "$Tools", "call": "Counter.Pick", "argument": "$Subject"}]
     }}]}
  ])";
  // The search goes on behind the inserted prefix. With "Root/" the path "$Tools/Spare" becomes
  // "Root/Tools/Spare"; with an empty prefix only the $ disappears.
  for (size_t at = objects.find('$'); at != std::string::npos; at = objects.find('$', at + prefix.size()))
    objects.replace(at, 1, prefix);
  // The whole array becomes the children of one object named Root, so the prefix has to be "Root/"
  // for the paths to resolve.
  if (underRoot) objects = R"([{"name": "Root", "children": )" + objects + "}]";
  // The leading comment line is part of the file that is loaded, so a reader that refuses comments
  // fails both tests.
  return "// comments are allowed\n{\"type\": \"Scene\", \"objects\": " + objects + "}";
}

// Compares two components by value. Handles to scene objects are left out, because a rebuilt
// object refers to its own new neighbours; the caller checks those one by one.
void ExpectSameKinds(const Kinds& a, const Kinds& b) {
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.i, b.i);
  EXPECT_EQ(a.f, b.f);
  EXPECT_EQ(a.s, b.s);
  EXPECT_EQ(a.mood, b.mood);
  EXPECT_EQ(a.v2, b.v2);
  EXPECT_EQ(a.v3, b.v3);
  EXPECT_EQ(a.v4, b.v4);
  EXPECT_EQ(a.v2i, b.v2i);
  EXPECT_EQ(a.v3i, b.v3i);
  // Rotations are compared by the angle between them, since converting to text and back may change
  // the last digits.
  EXPECT_NEAR(Quaternion::Angle(a.q, b.q), 0, 0.01f);
  EXPECT_EQ(a.rect, b.rect);
  EXPECT_EQ(a.color, b.color);
  EXPECT_EQ(a.curve, b.curve);
  EXPECT_EQ(a.gradient, b.gradient);
  EXPECT_EQ(a.ease, b.ease);
  // Compared as pointers: both components must refer to the same loaded asset, not to two assets
  // with equal values.
  EXPECT_EQ(a.tally, b.tally);
  EXPECT_EQ(a.tallyHandle.Get(), b.tallyHandle.Get());
  EXPECT_EQ(a.ints, b.ints);
  EXPECT_EQ(a.eases, b.eases);
  EXPECT_EQ(a.branch.label, b.branch.label);
  EXPECT_EQ(a.branch.leaf.weight, b.branch.leaf.weight);
  EXPECT_EQ(a.branch.leaf.marks, b.branch.leaf.marks);
  // The loop indexes both lists, so unequal sizes must stop here. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  ASSERT_EQ(a.branches.size(), b.branches.size());
  for (size_t k = 0; k < a.branches.size(); ++k) {
    EXPECT_EQ(a.branches[k].label, b.branches[k].label);
    ASSERT_EQ(a.branches[k].leaves.size(), b.branches[k].leaves.size());
    for (size_t m = 0; m < a.branches[k].leaves.size(); ++m) {
      EXPECT_EQ(a.branches[k].leaves[m].weight, b.branches[k].leaves[m].weight);
      EXPECT_EQ(a.branches[k].leaves[m].marks, b.branches[k].leaves[m].marks);
    }
  }
  ASSERT_EQ(a.onPoke.Entries().size(), b.onPoke.Entries().size());
  for (size_t k = 0; k < a.onPoke.Entries().size(); ++k) {
    EXPECT_EQ(a.onPoke.Entries()[k].operation, b.onPoke.Entries()[k].operation);
    EXPECT_EQ(a.onPoke.Entries()[k].argument.intValue, b.onPoke.Entries()[k].argument.intValue);
    EXPECT_EQ(a.onPoke.Entries()[k].argument.boolValue, b.onPoke.Entries()[k].argument.boolValue);
  }
}

// One test checks the loaded values against the text, the other checks that a save and a rebuild
// keep them. The second compares only two results with each other, so it relies on the first to
// show that the values were read correctly.
class RoundTrip : public DataTest {};

TEST_F(RoundTrip, EveryFieldKindLoadsAsWritten) {
  Write("values/Coins.json", R"({"type": "Tally", "fields": {"Value": 10}})");
  // With no prefix, Tools and Subject are both roots of the scene.
  Write("scenes/Every.json", EveryKindScene("", false));
  ASSERT_EQ(LoadScene("Every"), "");

  SceneObject* tools = world.FindObject("Tools");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->Tag(), "Respawn");
  EXPECT_EQ(tools->Layer(), 3);
  EXPECT_EQ(tools->transform().LocalPosition(), Vector3(1, 2, 3));
  // The angle passes through a quaternion, so it is compared with a tolerance, unlike the position
  // and scale.
  EXPECT_NEAR(tools->transform().LocalEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(tools->transform().LocalScale(), Vector3(2, 2, 1));
  SceneObject* spare = tools->Find("Spare");
  ASSERT_NE(spare, nullptr);
  EXPECT_FALSE(spare->ActiveSelf());

  const Kinds& k = *Get<Kinds>("Subject");
  EXPECT_TRUE(k.b);
  EXPECT_EQ(k.i, -7);
  EXPECT_EQ(k.f, 2.5f);
  EXPECT_EQ(k.s, "hello");
  EXPECT_EQ(k.mood, Mood::Sleepy);
  EXPECT_EQ(k.v4, Vector4(1, 2, 3, 4));
  EXPECT_EQ(k.v2i, Vector2Int(5, -6));
  EXPECT_NEAR(k.q.EulerAngles().y, 90, 1e-3);
  EXPECT_EQ(k.rect, Rect(0, 0, 10, 20));
  // The text is "#FF800040", two hex digits per channel with alpha last: FF is 255, 80 is 128, 00
  // is 0 and 40 is 64.
  EXPECT_EQ(k.color, Color::FromBytes(255, 128, 0, 64));
  EXPECT_EQ(k.curve.Evaluate(0.5f), 0);  // an infinite tangent holds the value
  EXPECT_EQ(k.gradient.mode(), GradientMode::Fixed);
  EXPECT_EQ(k.gradient.alphaKeys().size(), 1u);
  EXPECT_EQ(k.ease, Ease::OutCubic);
  EXPECT_EQ(k.object.Get(), spare);
  EXPECT_EQ(k.counter.Get(), tools->GetComponent<Counter>());
  // Tools has hits 4 in the file, and Subject already saw that value in OnCreated.
  EXPECT_EQ(k.counterHitsAtCreation, 4);
  ASSERT_NE(k.tally, nullptr);
  EXPECT_EQ(k.tally->Value, 10);
  // The pointer field and the handle field name the same path and get one shared asset.
  EXPECT_EQ(k.tallyHandle.Get(), k.tally);
  EXPECT_EQ(k.ints, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(k.objects.size(), 3u);
  EXPECT_EQ(k.objects[0].Get(), tools);
  // A null in the list keeps its place as an empty handle, so "Subject" stays at index 2.
  EXPECT_FALSE(k.objects[1]);
  EXPECT_EQ(k.objects[2].Get(), &k.Owner());
  EXPECT_EQ(k.branch.leaf.object.Get(), tools);
  // The second branch is written as {}, so even its label is the default.
  EXPECT_EQ(k.branches[1].label, "");
  EXPECT_EQ(k.branches[0].leaves[0].weight, 0.5f);
  EXPECT_EQ(k.branches[0].leaves[1].weight, 1.0f);  // a field left out keeps its default

  // Runs the four entries, which between them call a component, a scene object and an asset. The
  // cast is needed because k is a const reference.
  const_cast<Kinds&>(k).onPoke.Invoke();
  EXPECT_EQ(tools->GetComponent<Counter>()->total, 5);
  // Spare was loaded inactive, so this shows that the entry on the scene object ran.
  EXPECT_TRUE(spare->ActiveSelf());
  // The asset was loaded with 10 and Bump adds one.
  EXPECT_EQ(k.tally->Value, 11);
  EXPECT_EQ(tools->GetComponent<Counter>()->picked.Get(), &k.Owner());
}

TEST_F(RoundTrip, SavedAsTemplateAndBuiltAgainNothingChanges) {
  Write("values/Coins.json", R"({"type": "Tally", "fields": {"Value": 10}})");
  // Both objects under one root, so the saved subtree holds every reference.
  Write("scenes/Every.json", EveryKindScene("Root/", true));
  ASSERT_EQ(LoadScene("Every"), "");
  std::string error;
  // A reference is enough here, as the scene stays loaded while the template is saved and built.
  const SceneObject& root = *world.FindObject("Root");
  const std::string text = SaveAsTemplate(root, error);
  ASSERT_EQ(error, "");
  // The saved text goes through a file and LoadAsset, so it is read the same way as a template
  // written by hand.
  Write("templates/Saved.json", text);
  Template* saved = LoadAsset<Template>("templates/Saved.json", error);
  ASSERT_NE(saved, nullptr) << error;
  SceneObject* again = Instantiate(*saved);
  // Instantiate only logs its reason, so the last logged message is shown when it fails.
  ASSERT_NE(again, nullptr) << (logged.empty() ? "" : logged.back());

  // Both are found below their own root, because the original and the rebuilt tree exist side by
  // side with equal names.
  const Kinds& a = *root.Find("Subject")->GetComponent<Kinds>();
  const Kinds& b = *again->Find("Subject")->GetComponent<Kinds>();
  ExpectSameKinds(a, b);
  // References inside the saved subtree now point into the new one.
  EXPECT_EQ(b.object.Get(), again->Find("Tools/Spare"));
  EXPECT_EQ(b.counter.Get(), again->Find("Tools")->GetComponent<Counter>());
  EXPECT_EQ(b.branch.leaf.object.Get(), again->Find("Tools"));
  // Event targets are stored as the component and not the object, so the new Counter is expected.
  EXPECT_EQ(b.onPoke.Entries()[0].target.Get(), again->Find("Tools")->GetComponent<Counter>());
  EXPECT_EQ(again->Find("Tools")->Layer(), 3);
  EXPECT_FALSE(again->Find("Tools/Spare")->ActiveSelf());
  // No event was invoked in this test, so the hits from the file and the inactive Spare must come
  // back as they were.
  EXPECT_EQ(again->Find("Tools")->GetComponent<Counter>()->hits, 4);
}

}  // namespace
}  // namespace engine::testing
