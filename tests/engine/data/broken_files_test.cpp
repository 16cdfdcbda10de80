// Broken designer data: each file gives one message naming the file, the object and the field, and
// the load fails without leaving anything behind.
#include <gtest/gtest.h>

#include "tests/engine/data/data_fixture.h"

namespace engine::testing {
namespace {

// A scene whose "Level/Colony" object carries a Kinds component with `fields`.
std::string SceneWith(const std::string& fields) {
  // The fields text is pasted in as raw JSON, so the caller supplies a whole object with its
  // braces. Target carries a Counter for the cases that call an operation on another object, while
  // Level has none, so naming Level there gives the missing component error.
  return R"({"type": "Scene", "objects": [{"name": "Level", "children": [
    {"name": "Colony", "components": [{"type": "Kinds", "fields": )" + fields + R"(}]},
    {"name": "Target", "components": [{"type": "Counter"}]}]}]})";
}

// One row of the table. The label becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores. The message is the text expected after the common prefix,
// compared in full so that a change of wording shows up here.
struct BrokenCase {
  const char* label;
  std::string scene;  // the text of scenes/Broken.json; empty: no file at all
  std::string message;
};

// Joins the data fixture, which supplies the world and the file helpers, with a parameter, so each
// row runs as a test of its own with a fresh fixture.
class BrokenFiles : public DataTest, public ::testing::WithParamInterface<BrokenCase> {};

// The helper files are written for each row, whether or not it refers to them. That is harmless,
// as a file matters only when the scene names it, and it keeps the rows down to the scene text and
// the message.
TEST_P(BrokenFiles, GiveOneMessageAndLoadNothing) {
  Write("values/Coins.json", R"({"type": "Tally", "fields": {"Value": 1}})");
  // The misspelt key sits in the asset and not in the scene. The BrokenAsset row points a scene
  // field at this file to check that the message names both files, the scene first.
  Write("values/Typo.json", R"({"type": "Tally", "fields": {"Valu": 1}})");
  // The template lists itself as a child. Expanding it must stop with a message instead of
  // recursing until the stack runs out. The AssetOfAnotherType row uses it too, as a file whose
  // type is not Tally.
  Write("templates/Loop.json", R"({"type": "Template", "root": {"name": "Loop", "children": [{"template": "templates/Loop.json"}]}})");
  // A valid template with only a Counter, so an override aimed at Kinds finds nothing to change.
  Write("templates/Plain.json", R"({"type": "Template", "root": {"name": "Plain", "components": [{"type": "Counter"}]}})");
  const BrokenCase& c = GetParam();
  // With no text the scene file is never written, which is how the MissingFile row gets its error.
  if (!c.scene.empty()) Write("scenes/Broken.json", c.scene);
  const std::string prefix = "Scene 'Broken' failed to load: ";
  std::string error = LoadScene("Broken");
  // An assertion and not an expectation, because the substr below counts on the prefix being
  // there. An empty error, meaning the load succeeded, stops here as well.
  ASSERT_EQ(error.rfind(prefix, 0), 0u) << error;
  EXPECT_EQ(error.substr(prefix.size()), c.message);
  // Several rows break deep inside Level, after its outer entry has been read. Finding it in the
  // world would mean a half-built scene was left behind. Twin is the same check for the row with
  // two objects of one name.
  EXPECT_EQ(world.FindObject("Level"), nullptr);
  EXPECT_EQ(world.FindObject("Twin"), nullptr);
}

// The start of messages about Colony, the object that SceneWith puts the fields on: file first,
// then the object's path with slashes. Rows that write out their own scene have the mistake
// elsewhere and spell the location themselves.
const std::string kAt = "assets/scenes/Broken.json: Level/Colony: ";

// Rows run from the file as a whole, through object entries and field values, to references,
// assets, operations and templates. Positions in messages can be checked by hand: in NotJson the
// stray brace is the 14th character of the second line, and in DeepWrongType the empty first leaf
// makes the bad one leaves[1]. Limits are crossed by a small step where possible: layer 32 when 31
// is the last, nine alpha keys when eight are allowed. The closing lambda names each test after
// its label.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFiles,
    ::testing::Values(
        BrokenCase{"MissingFile", "", "assets/scenes/Broken.json: no such file"},
        BrokenCase{"NotJson", "{\"type\": \"Scene\",\n \"objects\": [}",
                   "assets/scenes/Broken.json: parse error at line 2, column 14: syntax error while parsing value - "
                   "unexpected '}'; expected '[', '{', or a literal"},
        BrokenCase{"NotAScene", R"({"type": "Template", "root": {"name": "x"}})",
                   "assets/scenes/Broken.json: a scene file is an object with \"type\": \"Scene\""},
        BrokenCase{"UnknownTopKey", R"({"type": "Scene", "object": []})",
                   "assets/scenes/Broken.json: unknown key \"object\" in a scene file (did you mean \"objects\"?)"},
        BrokenCase{"UnknownObjectKey", R"({"type": "Scene", "objects": [{"name": "Level", "positon": [0, 0, 0]}]})",
                   "assets/scenes/Broken.json: Level: unknown key \"positon\" in an object entry (did you mean \"position\"?)"},
        BrokenCase{"NamelessChild", R"({"type": "Scene", "objects": [{"name": "Level", "children": [{}]}]})",
                   "assets/scenes/Broken.json: Level: an object entry needs a \"name\""},
        BrokenCase{"LayerOutOfRange", R"({"type": "Scene", "objects": [{"name": "Level", "layer": 32}]})",
                   "assets/scenes/Broken.json: Level: \"layer\" is a whole number from 0 to 31, got 32"},
        BrokenCase{"UnknownComponent",
                   R"({"type": "Scene", "objects": [{"name": "Level", "components": [{"type": "Kind"}]}]})",
                   "assets/scenes/Broken.json: Level: unknown component type \"Kind\""},
        BrokenCase{"AssetAsComponent",
                   R"({"type": "Scene", "objects": [{"name": "Level", "components": [{"type": "Tally"}]}]})",
                   "assets/scenes/Broken.json: Level: Tally is not a component"},
        BrokenCase{"UnknownField", SceneWith(R"({"countr": null})"),
                   kAt + "Kinds.countr: unknown field (did you mean \"counter\"?)"},
        BrokenCase{"WrongType", SceneWith(R"({"f": "fast"})"), kAt + "Kinds.f: expected a number, got \"fast\""},
        BrokenCase{"NotWhole", SceneWith(R"({"i": 1.5})"), kAt + "Kinds.i: expected a whole number, got 1.5"},
        BrokenCase{"TooBig", SceneWith(R"({"i": 3000000000})"),
                   kAt + "Kinds.i: the number 3000000000 does not fit a 32-bit integer"},
        BrokenCase{"ShortVector", SceneWith(R"({"v3": [1, 2]})"), kAt + "Kinds.v3: expected [x, y, z], got [1,2]"},
        BrokenCase{"BadColour", SceneWith(R"({"color": "#12345"})"),
                   kAt + "Kinds.color: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b] / [r, g, b, a] "
                         "from 0 to 1), got \"#12345\""},
        BrokenCase{"EnumTypo", SceneWith(R"({"mood": "Angri"})"),
                   kAt + "Kinds.mood: expected one of Mood (Calm, Angry, Sleepy), got \"Angri\" (did you mean \"Angry\"?)"},
        BrokenCase{"UnknownEase", SceneWith(R"({"ease": "OutCubik"})"),
                   kAt + "Kinds.ease: expected an easing name such as \"OutCubic\", got \"OutCubik\""},
        BrokenCase{"CurveKeysTwice", SceneWith(R"({"curve": [{"time": 1, "value": 0}, {"time": 1, "value": 2}]})"),
                   kAt + "Kinds.curve[1]: two keys at time 1"},
        BrokenCase{"TooManyGradientKeys",
                   SceneWith(R"({"gradient": {"alphaKeys": [{"alpha":1,"time":0},{"alpha":1,"time":0.1},{"alpha":1,"time":0.2},
                     {"alpha":1,"time":0.3},{"alpha":1,"time":0.4},{"alpha":1,"time":0.5},{"alpha":1,"time":0.6},
                     {"alpha":1,"time":0.7},{"alpha":1,"time":0.8}]}})"),
                   kAt + "Kinds.gradient: a gradient has 1 to 8 colour keys and 1 to 8 alpha keys"},
        BrokenCase{"DeepWrongType", SceneWith(R"({"branches": [{"leaves": [{}, {"weight": true}]}]})"),
                   kAt + "Kinds.branches[0].leaves[1].weight: expected a number, got true"},
        BrokenCase{"RecordTypo", SceneWith(R"({"branch": {"lable": "x"}})"),
                   kAt + "Kinds.branch.lable: unknown field (did you mean \"label\"?)"},
        BrokenCase{"DanglingObject", SceneWith(R"({"object": "Level/Nope"})"),
                   kAt + "Kinds.object: no object \"Level/Nope\" in this file"},
        BrokenCase{"NoSuchComponent", SceneWith(R"({"counter": "Level"})"), kAt + "Kinds.counter: \"Level\" has no Counter component"},
        BrokenCase{"AmbiguousPath",
                   R"({"type": "Scene", "objects": [{"name": "Twin"}, {"name": "Twin"},
                     {"name": "Level", "components": [{"type": "Kinds", "fields": {"object": "Twin"}}]}]})",
                   "assets/scenes/Broken.json: Level: Kinds.object: more than one object matches \"Twin\"; rename one"},
        BrokenCase{"MissingAsset", SceneWith(R"({"tally": "values/Nope.json"})"),
                   kAt + "Kinds.tally: assets/values/Nope.json: no such file"},
        BrokenCase{"BrokenAsset", SceneWith(R"({"tally": "values/Typo.json"})"),
                   kAt + "Kinds.tally: assets/values/Typo.json: Tally.Valu: unknown field (did you mean \"Value\"?)"},
        BrokenCase{"AssetOfAnotherType", SceneWith(R"({"tally": "templates/Loop.json"})"),
                   kAt + "Kinds.tally: \"templates/Loop.json\" is a Template, not a Tally"},
        BrokenCase{"PathOutOfTheAssets", SceneWith(R"({"tally": "../secret.json"})"),
                   kAt + "Kinds.tally: assets/../secret.json: not a path inside the asset folder"},
        BrokenCase{"ObjectForAsset", SceneWith(R"({"tally": 3})"),
                   kAt + "Kinds.tally: expected an asset path such as \"values/PlayerCoins.json\", got 3"},
        BrokenCase{"UnknownOperation", SceneWith(R"({"onPoke": [{"target": "Level/Target", "call": "Counter.Hitt"}]})"),
                   kAt + "Kinds.onPoke[0]: Counter has no operation \"Hitt\" (did you mean \"Hit\"?)"},
        BrokenCase{"ArgumentOfWrongType",
                   SceneWith(R"({"onPoke": [{"target": "Level/Target", "call": "Counter.Add", "argument": "five"}]})"),
                   kAt + "Kinds.onPoke[0].argument: expected a whole number, got \"five\""},
        BrokenCase{"MissingArgument", SceneWith(R"({"onPoke": [{"target": "Level/Target", "call": "Counter.Add"}]})"),
                   kAt + "Kinds.onPoke[0]: Counter.Add needs an \"argument\""},
        BrokenCase{"ExtraArgument",
                   SceneWith(R"({"onPoke": [{"target": "Level/Target", "call": "Counter.Hit", "argument": 1}]})"),
                   kAt + "Kinds.onPoke[0]: Counter.Hit takes no argument"},
        BrokenCase{"TargetWithoutThatComponent",
                   SceneWith(R"({"onPoke": [{"target": "Level", "call": "Counter.Hit"}]})"),
                   kAt + "Kinds.onPoke[0]: \"Level\" has no Counter component"},
        BrokenCase{"AssetCallOnObject",
                   SceneWith(R"({"onPoke": [{"target": "Level", "call": "Tally.Bump"}]})"),
                   kAt + "Kinds.onPoke[0]: Tally is a shared asset: use \"asset\""},
        BrokenCase{"TemplateInsideItself", R"({"type": "Scene", "objects": [{"template": "templates/Loop.json"}]})",
                   "assets/templates/Loop.json: Loop: the template \"templates/Loop.json\" contains itself"},
        BrokenCase{"OverrideOfAMissingComponent",
                   R"({"type": "Scene", "objects": [{"template": "templates/Plain.json", "overrides": {"Kinds": {}}}]})",
                   "assets/scenes/Broken.json: Plain: the template has no Kinds component here to override"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace engine::testing
