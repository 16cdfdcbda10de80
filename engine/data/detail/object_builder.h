// Private to engine/data: building object subtrees from scene files, templates and copies, and
// writing a subtree back out. All of them throw DataError with the full message.
#pragma once

#include <string_view>

#include "engine/data/detail/json_values.h"

namespace engine {
class Scene;
class SceneObject;
class Template;
class World;
}  // namespace engine

namespace engine::detail {

/// The objects of the scene file at `path` into `scene`. On failure some objects may already be in
/// the scene; the caller throws them away.
void BuildSceneFile(World& world, Scene& scene, std::string_view path);
/// A new copy under `parent` (or a root of `scene`); nothing is left behind on failure.
SceneObject* BuildTemplate(World& world, Scene& scene, const Template& source, SceneObject* parent);
SceneObject* BuildCopy(World& world, Scene& scene, const SceneObject& original, SceneObject* parent);
/// The subtree as a template file's root entry: references by path, assets by asset path.
[[nodiscard]] Json SaveSubtree(const SceneObject& root);

}  // namespace engine::detail
