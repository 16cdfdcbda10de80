// Name checks and caching for shader files.
#include "engine/render/shader_library.h"

namespace engine {

namespace {

// Maps a shader name to a file below one folder and caches the loaded result, with Get checking
// the cache first, then the name, then the disk.
bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  size_t pos = 0;
  // Tests each part between slashes: "ui/../x" fails at "..", and "a/" fails because its last part
  // is empty.
  while (pos <= name.size()) {
    size_t end = name.find('/', pos);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(pos, end - pos);
    if (part.empty() || part == "." || part == "..") return false;
    pos = end + 1;
  }
  return true;
}

}  // namespace

std::shared_ptr<Shader> ShaderLibrary::Get(std::string_view name, std::string* error) {
  const std::string key(name);
  if (const auto it = shaders_.find(key); it != shaders_.end()) return it->second;
  if (!IsSafeName(name)) {
    if (error) *error = "shader name '" + key + "' must be a relative path inside " + folder_;
    return nullptr;
  }
  auto shader = Shader::LoadFile(folder_ + "/" + key + ".glsl", error);
  // Only successes are stored, so a cached name has already passed the check above.
  if (shader) shaders_.emplace(key, shader);
  return shader;
}

}  // namespace engine
