// A GLSL program built from one file under assets/shaders, with its uniforms looked up once by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class UniformType : uint8_t { Float, Vec2, Vec3, Vec4, Int, Mat4, Sampler2D, Other };

struct ShaderUniform {
  std::string name;  // arrays by their base name ("weights", not "weights[0]")
  int location = -1;
  UniformType type = UniformType::Other;
  /// The value the GLSL initialiser gave (`uniform vec4 _Color = vec4(1.0);`), zero without one; a material
  /// that lacks the property gets this value, so one material's values never leak into the next.
  float defaults[16] = {};
  int defaultInt = 0;
};

/// File format (one file holds both stages):
///   lines before the first `#stage` are shared by both stages (uniforms, helper functions);
///   `#stage vertex` starts the vertex stage and `#stage fragment` the fragment stage.
/// The loader puts `#version 330 core` in front and keeps the file's line numbers in GL's messages.
/// Uniforms named `engine_*` (engine_View, engine_Projection, engine_Model, engine_Time) are set by the
/// drawing primitives, everything else by materials.
class Shader {
 public:
  /// Returns null and fills `error` with the file name and GL's log when reading, compiling or linking fails.
  [[nodiscard]] static std::shared_ptr<Shader> LoadFile(const std::string& path, std::string* error);
  /// `name` stands in for a file name in messages.
  [[nodiscard]] static std::shared_ptr<Shader> FromSource(const std::string& name, std::string_view source,
                                                         std::string* error);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] uint32_t Program() const { return program_; }
  [[nodiscard]] const std::vector<ShaderUniform>& Uniforms() const { return uniforms_; }
  /// -1 when the program has no active uniform of that name (the GLSL compiler drops unused ones).
  [[nodiscard]] int Location(std::string_view name) const;
  [[nodiscard]] const ShaderUniform* FindUniform(std::string_view name) const;

  void Use() const;
  // Setters for the program in use; an absent name is ignored.
  void SetFloat(std::string_view name, float v) const;
  void SetInt(std::string_view name, int v) const;
  void SetVector(std::string_view name, Vector4 v) const;
  void SetColor(std::string_view name, Color c) const;
  void SetMatrix(std::string_view name, const Matrix4x4& m) const;

 private:
  Shader() = default;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string name_;
  uint32_t program_ = 0;
  std::vector<ShaderUniform> uniforms_;
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> byName_;
};

}  // namespace engine
