// Test classes with every field kind, and a fixture with a World and a scratch asset folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/asset_database.h"
#include "engine/data/event_list.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_files.h"
#include "engine/scene/world.h"

namespace engine::testing {

// Gives the data tests small types to load, copy and save, and a fixture that builds a fresh asset
// folder and a World around each test. The static Describe functions tell the data layer which
// members are fields and which methods event entries may call; RegisterTestTypes makes the types
// known by name before a test reads a file. A test then writes JSON with Write, loads it with
// LoadScene and reaches the resulting components through Get. Warnings and errors logged on the
// way collect in the fixture, where LoadScene and the tests read them.
enum class Mood : uint8_t { Calm, Angry, Sleepy };

class Tally : public Asset {
 public:
  int Value = 0;
  Tally* next = nullptr;  // assets may name each other, even in a loop
  void Bump() { ++Value; }
  static void Describe(TypeBuilder<Tally>& t) {
    t.Field("Value", &Tally::Value);
    t.Field("next", &Tally::next);
    t.Operation("Bump", &Tally::Bump);
  }
};

// A plain struct used as a nested value. The weight starts at 1 rather than 0, so a test can tell
// a field left out of the file from one that was zeroed.
struct Leaf {
  float weight = 1;
  std::vector<int> marks;
  Handle<SceneObject> object;
  static void Describe(TypeBuilder<Leaf>& t) {
    t.Field("weight", &Leaf::weight);
    t.Field("marks", &Leaf::marks);
    t.Field("object", &Leaf::object);
  }
};

// Holds a Leaf both directly and in a list, so nesting is covered two levels deep: a list of
// branches, each with a list of leaves.
struct Branch {
  std::string label;
  Leaf leaf;
  std::vector<Leaf> leaves;
  static void Describe(TypeBuilder<Branch>& t) {
    t.Field("label", &Branch::label);
    t.Field("leaf", &Branch::leaf);
    t.Field("leaves", &Branch::leaves);
  }
};

/// Counts calls so event wiring can be checked.
class Counter : public Component {
 public:
  int hits = 0;
  int total = 0;
  float scale = 1;
  bool flag = false;
  std::string label;
  Handle<SceneObject> picked;
  std::vector<std::string>* log = nullptr;  // not a field: set by tests

  // The log pointer may be null, and then only the count changes. With a log, the owner's name is
  // added, so a test can tell which object was hit.
  void Hit() { ++hits; if (log) log->push_back("hit " + Owner().Name()); }
  void Add(int n) { total += n; if (log) log->push_back("add " + std::to_string(n)); }
  void Scale(float s) { scale = s; }
  void Flag(bool b) { flag = b; }
  void Label(const std::string& s) { label = s; }
  void Pick(SceneObject* o) { picked = o; }
  static void Describe(TypeBuilder<Counter>& t) {
    // Of the data members only hits is described as a field. The others start at their defaults
    // after a load, so a changed total, scale or label shows that an operation ran.
    t.Field("hits", &Counter::hits);
    t.Operation("Hit", &Counter::Hit);
    t.Operation("Add", &Counter::Add);
    t.Operation("Scale", &Counter::Scale);
    t.Operation("Flag", &Counter::Flag);
    t.Operation("Label", &Counter::Label);
    t.Operation("Pick", &Counter::Pick);
  }
};

/// One field of every kind the data files know.
class Kinds : public Component {
 public:
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Mood mood = Mood::Calm;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Vector2Int v2i;
  Vector3Int v3i;
  Quaternion q;
  Rect rect;
  Color color;
  Curve curve;
  Gradient gradient;
  Ease ease = Ease::Linear;
  Handle<SceneObject> object;
  Handle<Counter> counter;
  Tally* tally = nullptr;
  Handle<Tally> tallyHandle;
  std::vector<int> ints;
  std::vector<Handle<SceneObject>> objects;
  std::vector<Ease> eases;
  Branch branch;
  std::vector<Branch> branches;
  EventList onPoke;

  // OnCreated sees every field of the file in place, its own and other objects'.
  int counterHitsAtCreation = -1;
  // The result tells three cases apart: -1 means OnCreated never ran, -2 means it ran with an
  // empty counter handle, and any other value is the hits of the referenced counter at that
  // moment.
  void OnCreated() override { counterHitsAtCreation = counter ? counter->hits : -2; }

  static void Describe(TypeBuilder<Kinds>& t) {
    t.Field("b", &Kinds::b).Field("i", &Kinds::i).Field("f", &Kinds::f).Field("s", &Kinds::s);
    t.Field("mood", &Kinds::mood);
    t.Field("v2", &Kinds::v2).Field("v3", &Kinds::v3).Field("v4", &Kinds::v4);
    t.Field("v2i", &Kinds::v2i).Field("v3i", &Kinds::v3i);
    t.Field("q", &Kinds::q).Field("rect", &Kinds::rect).Field("color", &Kinds::color);
    t.Field("curve", &Kinds::curve).Field("gradient", &Kinds::gradient).Field("ease", &Kinds::ease);
    t.Field("object", &Kinds::object).Field("counter", &Kinds::counter);
    t.Field("tally", &Kinds::tally).Field("tallyHandle", &Kinds::tallyHandle);
    t.Field("ints", &Kinds::ints).Field("objects", &Kinds::objects).Field("eases", &Kinds::eases);
    t.Field("branch", &Kinds::branch).Field("branches", &Kinds::branches);
    t.Field("onPoke", &Kinds::onPoke);
  }
};

/// A component the data layer was never told about.
class Unlisted : public Component {};

// Runs before each test of the fixture, so the same names are registered again and again within
// one process. Unlisted is left out because tests need a component without a registration.
inline void RegisterTestTypes() {
  RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
  RegisterType<Tally>("Tally");
  RegisterType<Leaf>("Leaf");
  RegisterType<Branch>("Branch");
  RegisterType<Counter>("Counter");
  RegisterType<Kinds>("Kinds");
}

/// A World, and an asset root in a fresh folder named "assets" so messages read as in the game.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The suite and test names make the folder unique: BuildList.LoadsScenesByNameInOrder works in
    // myco_data_BuildList_LoadsScenesByNameInOrder/assets under the temp directory.
    root_ = std::filesystem::temp_directory_path() / ("myco_data_" + std::string(info->test_suite_name()) + "_" +
                                                      std::string(info->name())) / "assets";
    // Clears what an interrupted earlier run may have left, since TearDown would not have removed
    // it.
    std::filesystem::remove_all(root_.parent_path());
    std::filesystem::create_directories(root_);
    // Tests reuse paths such as values/Coins.json with different contents, so assets from the test
    // before must be gone before this one loads its own.
    UnloadAllAssets();
    SetAssetRoot(root_.string());
    // Info messages are dropped, so an empty list means that no warning or error was logged. The
    // text is copied because the callback receives only a view.
    logId_ = Log::AddCallback([this](LogLevel level, std::string_view m, std::string_view) {
      if (level != LogLevel::Info) logged.emplace_back(m);
    });
  }
  // The callback captures this fixture, so it is removed before the fixture goes away. Roots are
  // taken from the back until none is left, because each destroyed root shortens the list being
  // read.
  void TearDown() override {
    Log::RemoveCallback(logId_);
    // Objects go before the assets they point at.
    for (const auto& scene : world.Scenes())
      while (!scene->Roots().empty()) world.DestroyImmediate(scene->Roots().back());
    UnloadAllAssets();
    std::filesystem::remove_all(root_.parent_path());
  }

  void Write(const std::string& path, const std::string& text) {
    const auto full = root_ / path;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // next line of a test loads it.
    std::ofstream(full) << text;
  }

  /// Loads scenes/NAME.json as the only scene of the build list; the error on failure.
  std::string LoadScene(const std::string& name) {
    std::string error;
    world.SetBuildList({{name, [&](World& w, Scene& s, std::string& e) {
                           return LoadSceneFile(w, s, "scenes/" + name + ".json", e);
                         }}});
    if (!world.LoadScene(name)) {
      error = logged.empty() ? "failed without a message" : logged.back();
      // An empty return value means success, so a failure whose message is empty must get some
      // text of its own.
      if (error.empty()) error = "empty message";
    }
    return error;
  }

  // Gives null both when the path finds no object and when the object has no such component.
  template <class T>
  T* Get(const std::string& path) const {
    SceneObject* o = world.FindObject(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // Declared before the world, which is constructed with it: members are built in this order and
  // destroyed in reverse.
  Clock clock;
  World world{clock};
  std::vector<std::string> logged;
  std::filesystem::path root_;
  uint32_t logId_ = 0;
};

}  // namespace engine::testing
