// Instantiate: build the copy with its lifecycle held back, then let it start in one go.
#include "engine/data/instantiate.h"

#include "engine/core/log.h"
#include "engine/data/detail/assets.h"
#include "engine/data/detail/object_builder.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Makes copies of live objects and templates. The Instantiate and TryInstantiate overloads go
// through CopyOf or InstanceOf, which pick the world and hand BuildHeld a builder; BuildHeld picks
// the scene, builds under a World::Hold and turns an exception into an error text and a null
// result. TryInstantiate leaves that text to the caller, while Instantiate logs it. Position and
// rotation travel as a pair: rotation is dereferenced whenever position is set. SaveAsTemplate
// goes the other way, from a live subtree to template text.
template <class Build>
SceneObject* BuildHeld(World& world, SceneObject* parent, const Vector3* position, const Quaternion* rotation,
                       std::string& error, Build&& build) {
  Scene& scene = parent ? *parent->GetScene() : world.ActiveScene();
  SceneObject* made = nullptr;
  {
    World::Hold hold(world);
    try {
      made = build(scene);
    } catch (const std::exception& e) {
      error = e.what();
      return nullptr;
    }
    // Placed while the hold is still in force, so code that starts on its release finds the copy
    // where the caller asked for it.
    if (position) made->transform().SetPositionAndRotation(*position, *rotation);
  }
  return made;
}

SceneObject* Logged(SceneObject* made, const std::string& error) {
  if (!made) Log::Error(error);
  return made;
}

World* WorldFor(SceneObject* parent, std::string& error) {
  World* world = parent ? &parent->GetWorld() : World::Current();
  if (!world) error = "Instantiate: there is no World to put the copy in";
  return world;
}

SceneObject* CopyOf(const SceneObject& original, SceneObject* parent, const Vector3* position,
                    const Quaternion* rotation, std::string& error) {
  // Without a parent the copy goes into the active scene of the original's own world, so
  // World::Current is not consulted here.
  World& world = parent ? parent->GetWorld() : original.GetWorld();
  return BuildHeld(world, parent, position, rotation, error, [&](Scene& scene) {
    return detail::BuildCopy(world, scene, original, parent);
  });
}

SceneObject* InstanceOf(const Template& source, SceneObject* parent, const Vector3* position,
                        const Quaternion* rotation, std::string& error) {
  World* world = WorldFor(parent, error);
  if (!world) return nullptr;
  return BuildHeld(*world, parent, position, rotation, error, [&](Scene& scene) {
    return detail::BuildTemplate(*world, scene, source, parent);
  });
}

}  // namespace

SceneObject* TryInstantiate(const SceneObject& original, SceneObject* parent, std::string& error) {
  return CopyOf(original, parent, nullptr, nullptr, error);
}

SceneObject* TryInstantiate(const Template& source, SceneObject* parent, std::string& error) {
  return InstanceOf(source, parent, nullptr, nullptr, error);
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
  std::string error;
  // Logged takes error by reference, so it sees the text CopyOf wrote even though both appear in
  // one call.
  return Logged(CopyOf(original, parent, nullptr, nullptr, error), error);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, SceneObject* parent) {
  std::string error;
  return Logged(CopyOf(original, parent, &position, &rotation, error), error);
}

SceneObject* Instantiate(const Template& source, SceneObject* parent) {
  std::string error;
  return Logged(InstanceOf(source, parent, nullptr, nullptr, error), error);
}

SceneObject* Instantiate(const Template& source, Vector3 position, Quaternion rotation, SceneObject* parent) {
  std::string error;
  return Logged(InstanceOf(source, parent, &position, &rotation, error), error);
}

std::string SaveAsTemplate(const SceneObject& root, std::string& error) {
  try {
    // "type" and "root" are the two keys a template file may have, so the database can load this
    // text once it is saved; nothing is written to disk here.
    const detail::Json file = {{"type", "Template"}, {"root", detail::SaveSubtree(root)}};
    return file.dump(2);
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
}

}  // namespace engine
