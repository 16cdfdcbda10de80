// Scenes: the objects of one loaded level or menu, the build list, and loads in the background.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  /// Index in the build list; -1 for scenes made in code and for the persistent scene.
  [[nodiscard]] int BuildIndex() const { return buildIndex_; }
  [[nodiscard]] const std::vector<SceneObject*>& Roots() const { return roots_; }
  /// True once its objects run (a background load holds them back until activation).
  [[nodiscard]] bool IsLoaded() const { return loaded_; }

 private:
  friend class World;
  friend class SceneObject;
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<SceneObject*> roots_;
};

/// Builds the objects of a scene into `scene`; false with `error` set when its data cannot load.
using SceneBuilder = std::function<bool(World& world, Scene& scene, std::string& error)>;

struct BuildEntry {
  std::string name;
  SceneBuilder build;
};

/// A scene loading in the background. Progress stops at 0.9 while activation is held back, reaches 1
/// when the scene's objects start running.
class SceneLoad {
 public:
  [[nodiscard]] float Progress() const { return progress_; }
  [[nodiscard]] bool IsDone() const { return done_; }
  [[nodiscard]] bool Failed() const { return !error_.empty(); }
  [[nodiscard]] const std::string& Error() const { return error_; }
  bool allowSceneActivation = true;

 private:
  friend class World;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
};

}  // namespace engine
