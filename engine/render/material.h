// A shader plus named property values ("_Color", "_SlimeTex", "_breathing"), shared by the renderers
// that use it; a renderer that changes its own look works on a copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Shader;
class ShaderLibrary;
class Texture;

enum class BlendMode : uint8_t {
  Opaque,         // no blending
  Alpha,          // src·a + dst·(1 − a)
  Premultiplied,  // src + dst·(1 − a)
  Additive,       // src·a + dst
  Multiply,       // src · dst
};

enum class MaterialPropertyType : uint8_t { Float, Int, Color, Vector, Matrix, Texture };

/// - Properties are set by name; a name the shader does not use is kept and ignored when drawing (a
///   material may carry more than its shader reads, and may switch shaders).
/// - A texture property "X" also gives the shader "X_ST" = (scale.x, scale.y, offset.x, offset.y).
/// - When bound, every uniform of the shader gets the material's value, or the shader's own initial
///   value when the material has none, so nothing leaks from the material drawn before.
/// - Colour and vector properties are interchangeable, and so are float and int ones.
class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  /// Null with the shader's error (a missing file, a compile error) in `error`.
  [[nodiscard]] static std::shared_ptr<Material> Create(ShaderLibrary& shaders, std::string_view shaderName,
                                                        std::string* error);
  /// A copy with its own property values (textures and shader stay shared).
  [[nodiscard]] std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

  [[nodiscard]] const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetColor(std::string_view name, Color value);
  void SetVector(std::string_view name, Vector4 value);
  void SetMatrix(std::string_view name, const Matrix4x4& value);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  void SetTextureScale(std::string_view name, Vector2 scale);
  void SetTextureOffset(std::string_view name, Vector2 offset);

  // Getters return the zero value (white for colours, scale (1, 1)) when the property is not set.
  [[nodiscard]] float GetFloat(std::string_view name) const;
  [[nodiscard]] int GetInt(std::string_view name) const;
  [[nodiscard]] Color GetColor(std::string_view name) const;
  [[nodiscard]] Vector4 GetVector(std::string_view name) const;
  [[nodiscard]] Matrix4x4 GetMatrix(std::string_view name) const;
  [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  [[nodiscard]] Vector2 GetTextureScale(std::string_view name) const;
  [[nodiscard]] Vector2 GetTextureOffset(std::string_view name) const;
  [[nodiscard]] bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }

  BlendMode blend = BlendMode::Alpha;
  bool depthTest = false;
  bool depthWrite = false;
  bool cullBackFaces = false;

  /// Uses the shader, sets the render state and every uniform but the `engine_*` ones; false (and
  /// nothing drawn by the caller) without a shader.
  bool Bind() const;

 private:
  struct Property {
    std::string name;
    MaterialPropertyType type = MaterialPropertyType::Float;
    float values[16] = {};  // float, colour, vector, matrix; texture: scale xy, offset zw
    int intValue = 0;
    std::shared_ptr<Texture> texture;
  };
  [[nodiscard]] const Property* Find(std::string_view name) const;
  Property& Put(std::string_view name, MaterialPropertyType type);
  Property& PutTexture(std::string_view name);

  std::shared_ptr<Shader> shader_;
  std::vector<Property> properties_;
};

}  // namespace engine
