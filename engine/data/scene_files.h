// Scenes as data: scene files under assets/scenes and the build list in assets/build.json.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class World;

/// Builds the objects of the scene file at `path` (relative to the asset root, "scenes/Boot.json")
/// into `scene`; false with `error` naming the file, the object and the field when it cannot load.
/// Objects already made stay in `scene` on failure; the World throws them away with the scene.
bool LoadSceneFile(World& world, Scene& scene, std::string_view path, std::string& error);

/// The ordered scene names of build.json under the asset root; false with `error` when it is missing
/// or broken, or names a scene twice.
bool ReadBuildList(std::vector<std::string>& names, std::string& error);

/// Sets the asset root, reads its build list, checks that every scene file exists, and installs one
/// build entry per scene into `world`; each entry loads scenes/NAME.json.
bool InstallBuildList(World& world, const std::string& assetRoot, std::string& error);

}  // namespace engine
