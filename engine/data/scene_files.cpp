// Scene files and the build list: loading a scene by name into the World's build list.
#include "engine/data/scene_files.h"

#include <filesystem>

#include "engine/data/asset_database.h"
#include "engine/data/detail/assets.h"
#include "engine/data/detail/object_builder.h"
#include "engine/scene/world.h"

namespace engine {

// Connects scene files and the build list to a World, turning exceptions from the parsing code
// into a false return with a message. InstallBuildList drives it: it sets the asset root, has
// ReadBuildList collect the checked names, then hands the World one callback per scene. A callback
// runs LoadSceneFile with its stored path, so installing checks only that a scene file exists; its
// contents are parsed when the entry runs.
bool LoadSceneFile(World& world, Scene& scene, std::string_view path, std::string& error) {
  try {
    detail::BuildSceneFile(world, scene, path);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool ReadBuildList(std::vector<std::string>& names, std::string& error) {
  names.clear();
  try {
    const detail::Json j = detail::ParseDataFile("build.json");
    const detail::Where where{AssetDisplayPath("build.json"), "", ""};
    if (!j.is_object() || j.value("type", detail::Json()) != "BuildList")
      where.Fail("the build list is an object with \"type\": \"BuildList\"");
    detail::CheckKeys(j, {"type", "scenes"}, where, "the build list");
    if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
      where.Fail("\"scenes\" lists the scene names in build order, the boot scene first");
    for (const detail::Json& name : j["scenes"]) {
      const bool plain = name.is_string() && !name.get_ref<const std::string&>().empty() &&
                         name.get_ref<const std::string&>().find_first_of("/\\.") == std::string::npos;
      // InstallBuildList pastes the name into "scenes/NAME.json", so separators and dots are
      // refused: "../Game" would lead to another folder.
      if (!plain) where.Fail("a scene name is a plain name such as \"Game\", got " + detail::Shown(name));
      for (const std::string& seen : names)
        if (seen == name) where.Fail("the scene \"" + seen + "\" is listed twice");
      names.push_back(name.get<std::string>());
    }
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    // Names accepted before the bad one must not pass for a usable list.
    names.clear();
    return false;
  }
}

bool InstallBuildList(World& world, const std::string& assetRoot, std::string& error) {
  SetAssetRoot(assetRoot);
  std::vector<std::string> names;
  if (!ReadBuildList(names, error)) return false;
  std::vector<BuildEntry> entries;
  for (const std::string& name : names) {
    const std::string path = "scenes/" + name + ".json";
    std::error_code ec;
    // The error_code overload reports a failed query as "no file" instead of throwing; no try
    // block surrounds this loop.
    if (!std::filesystem::is_regular_file(AssetRoot() + "/" + path, ec)) {
      error = AssetDisplayPath("build.json") + ": the scene \"" + name + "\" has no file " + AssetDisplayPath(path);
      return false;
    }
    // The path is captured by value because the callback outlives this pass of the loop.
    entries.push_back({name, [path](World& w, Scene& scene, std::string& buildError) {
                         return LoadSceneFile(w, scene, path, buildError);
                       }});
  }
  // Reached only when every scene has its file, so a failed install does not replace the World's
  // list.
  world.SetBuildList(std::move(entries));
  return true;
}

}  // namespace engine
