// Loading a 2 000-object scene from its file, and instantiating a 20-object template per object.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/bench_support.h"
#include "engine/core/time.h"
#include "engine/data/asset_database.h"
#include "engine/data/instantiate.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_files.h"
#include "engine/scene/world.h"

namespace {

using namespace engine;

// A typical gameplay component: a few numbers, a colour, a list and a reference.
class Part : public Component {
 public:
  float speed = 1;
  int count = 0;
  Color tint;
  std::vector<float> weights;
  Handle<SceneObject> target;
  // These strings are the keys under "fields" in the JSON that Objects writes, so a rename must be
  // made in both places.
  static void Describe(TypeBuilder<Part>& t) {
    t.Field("speed", &Part::speed).Field("count", &Part::count).Field("tint", &Part::tint);
    t.Field("weights", &Part::weights).Field("target", &Part::target);
  }
};

// `groups` objects each with `children - 1` children, every one with a Part pointing at its group.
std::string Objects(int groups, int children, const std::string& root) {
  std::string out;
  for (int g = 0; g < groups; ++g) {
    const std::string name = "Group" + std::to_string(g);
    // A target is written as a path from the top of the file, so a group below a root needs the
    // root's name in front: "Group3" in the scene, but "Twenty/Group0" in the template.
    const std::string path = root.empty() ? name : root + "/" + name;
    out += (g ? ",\n" : "") + std::string("{\"name\": \"") + name + "\", \"position\": [" + std::to_string(g) +
           ", 0, 0], \"components\": [{\"type\": \"Part\", \"fields\": {\"speed\": 2, \"target\": \"" + path +
           "\"}}], \"children\": [";
    // Starts at 1 because the group itself is one of the `children` objects: 200 groups of 10 make
    // 2000 objects, not 2200.
    for (int c = 1; c < children; ++c) {
      if (c > 1) out += ',';
      out += "{\"name\": \"Cell" + std::to_string(c) +
             "\", \"position\": [0, 1, 0], \"components\": [{\"type\": \"Part\", \"fields\": {\"count\": " +
             std::to_string(c) + ", \"tint\": \"#80FF20\", \"weights\": [1, 2, 3], \"target\": \"" + path + "\"}}]}";
    }
    out += "]}";
  }
  return out;
}


}  // namespace

int main() {
  // Registered before any loading, since both files name the component type "Part".
  RegisterType<Part>("Part");
  const auto root = std::filesystem::temp_directory_path() / "myco_data_bench" / "assets";
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "templates");
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // file is complete before it is read. The template below holds one root plus a group of 19,
  // which makes its 20 objects.
  std::ofstream(root / "scenes" / "Big.json") << "{\"type\": \"Scene\", \"objects\": [" << Objects(200, 10, "") << "]}";
  std::ofstream(root / "templates" / "Twenty.json")
      << "{\"type\": \"Template\", \"root\": {\"name\": \"Twenty\", \"children\": [" << Objects(1, 19, "Twenty")
      << "]}}";
  SetAssetRoot(root.string());

  Clock clock;
  World world(clock);
  // The scene is loaded by the name "Big"; its loader reads a path relative to the asset root set
  // above.
  world.SetBuildList({{"Big", [](World& w, Scene& s, std::string& e) { return LoadSceneFile(w, s, "scenes/Big.json", e); }}});
  constexpr int kLoads = 10;
  world.LoadScene("Big");  // warm up the allocator and the file cache
  const double loadSeconds = bench::SecondsFor([&] {
    for (int i = 0; i < kLoads; ++i)
      if (!world.LoadScene("Big")) std::exit(1);
  });

  std::string error;
  Template* twenty = LoadAsset<Template>("templates/Twenty.json", error);
  if (!twenty) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  constexpr int kCopies = 500;
  SceneObject* parent = world.CreateObject("Copies");
  const double instantiateSeconds = bench::SecondsFor([&] {
    for (int i = 0; i < kCopies; ++i)
      if (!Instantiate(*twenty, parent)) std::exit(1);
  });
  // The first copy made from the template serves as the source, so this loop copies 20 live
  // objects where the last one read a template. The new copies join the same parent, which grows
  // from 500 children to 1000.
  SceneObject* live = parent->Child(0);
  const double copySeconds = bench::SecondsFor([&] {
    for (int i = 0; i < kCopies; ++i)
      if (!Instantiate(*live, parent)) std::exit(1);
  });

  std::printf("scene_load_2000_ms: %.2f\n", loadSeconds * 1000 / kLoads);
  // Each loop makes 500 × 20 = 10000 objects, so a loop of 0.05 s would print 5 microseconds per
  // object.
  std::printf("instantiate_per_object_us: %.2f\n", instantiateSeconds * 1e6 / (kCopies * 20));
  std::printf("copy_live_per_object_us: %.2f\n", copySeconds * 1e6 / (kCopies * 20));
  // The parent of `root` is the benchmark's own directory, so the assets go together with the
  // directory around them.
  std::filesystem::remove_all(root.parent_path());
  return 0;
}
