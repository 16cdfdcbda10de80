// Shaders by name ("sprite", "Custom/UI/OutlineUI"), each loaded once from <folder>/<name>.glsl.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/shader.h"

namespace engine {

/// - Names come from designer data, so a name that leaves the folder (`..`, an absolute path) is refused.
/// - A failed load is not remembered: the next Get() tries the file again and reports again.
class ShaderLibrary {
 public:
  explicit ShaderLibrary(std::string folder) : folder_(std::move(folder)) {}

  [[nodiscard]] std::shared_ptr<Shader> Get(std::string_view name, std::string* error);
  [[nodiscard]] const std::string& Folder() const { return folder_; }
  /// Drops the cache (materials keep the shaders they hold); the next Get() reads the files again.
  void Clear() { shaders_.clear(); }

 private:
  std::string folder_;
  std::unordered_map<std::string, std::shared_ptr<Shader>> shaders_;
};

}  // namespace engine
