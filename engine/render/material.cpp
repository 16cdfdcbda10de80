// Material properties and how they reach the shader's uniforms.
#include "engine/render/material.h"

#include <cstring>

#include "engine/render/gl.h"
#include "engine/render/shader.h"
#include "engine/render/shader_library.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// The two helpers define which stored types may stand in for each other, both in the getters and
// in Bind().
bool IsVectorLike(MaterialPropertyType t) { return t == MaterialPropertyType::Color || t == MaterialPropertyType::Vector; }
bool IsScalar(MaterialPropertyType t) { return t == MaterialPropertyType::Float || t == MaterialPropertyType::Int; }

// Blend state stays in GL between draws, so each mode sets all it depends on, including turning
// blending off.
void ApplyBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  switch (mode) {
    // Alpha has its own factors so that coverage adds up correctly: a source alpha of 0.5 over an
    // opaque 1 gives 0.5 + 1 · 0.5 = 1. With the colour factors it would be 0.25 + 0.5 = 0.75,
    // leaving an opaque target partly transparent.
    case BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
    // Already handled by the early return; listed so that the switch names every mode.
    case BlendMode::Opaque: break;
  }
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Create(ShaderLibrary& shaders, std::string_view shaderName, std::string* error) {
  auto shader = shaders.Get(shaderName, error);
  if (!shader) return nullptr;
  return std::make_shared<Material>(std::move(shader));
}

// A linear search by exact name. The pointer is valid only until a property is added, as the
// vector may then move its elements.
const Material::Property* Material::Find(std::string_view name) const {
  for (const Property& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

// Reuses the entry of that name or appends one, so names stay unique. A reused entry drops its
// texture but keeps its old numbers, so each caller must write the ones its type reads. Use the
// reference at once: a later append can invalidate it.
Material::Property& Material::Put(std::string_view name, MaterialPropertyType type) {
  for (Property& p : properties_) {
    if (p.name == name) {
      p.type = type;
      p.texture.reset();
      return p;
    }
  }
  Property& p = properties_.emplace_back();
  p.name = std::string(name);
  p.type = type;
  return p;
}

// An entry that is already a texture comes back untouched, so the texture, its scale and its
// offset can be set in any order without resetting one another.
Material::Property& Material::PutTexture(std::string_view name) {
  for (Property& p : properties_)
    if (p.name == name && p.type == MaterialPropertyType::Texture) return p;
  Property& p = Put(name, MaterialPropertyType::Texture);
  // All four numbers are written because Put() may hand back an entry that still holds, say, a
  // colour.
  p.values[0] = p.values[1] = 1.0f;
  p.values[2] = p.values[3] = 0.0f;
  return p;
}

void Material::SetFloat(std::string_view name, float value) { Put(name, MaterialPropertyType::Float).values[0] = value; }

void Material::SetInt(std::string_view name, int value) {
  Property& p = Put(name, MaterialPropertyType::Int);
  p.intValue = value;
  // The float copy lets GetFloat() and float uniforms read an int property without checking for
  // it.
  p.values[0] = float(value);
}

void Material::SetColor(std::string_view name, Color value) {
  Property& p = Put(name, MaterialPropertyType::Color);
  p.values[0] = value.r, p.values[1] = value.g, p.values[2] = value.b, p.values[3] = value.a;
}

void Material::SetVector(std::string_view name, Vector4 value) {
  Property& p = Put(name, MaterialPropertyType::Vector);
  p.values[0] = value.x, p.values[1] = value.y, p.values[2] = value.z, p.values[3] = value.w;
}

void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
  // Copies the whole matrix as raw floats, so `value.m` must fit in the 16 floats of `values`.
  std::memcpy(Put(name, MaterialPropertyType::Matrix).values, value.m, sizeof value.m);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  // A null texture is allowed: the property remains, with its scale and offset, and Bind() uses
  // the white texture for it.
  PutTexture(name).texture = std::move(texture);
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  Property& p = PutTexture(name);
  p.values[0] = scale.x, p.values[1] = scale.y;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  Property& p = PutTexture(name);
  p.values[2] = offset.x, p.values[3] = offset.y;
}

float Material::GetFloat(std::string_view name) const {
  const Property* p = Find(name);
  return p && IsScalar(p->type) ? p->values[0] : 0.0f;
}

int Material::GetInt(std::string_view name) const {
  const Property* p = Find(name);
  if (!p || !IsScalar(p->type)) return 0;
  // A float property read as an int loses its fraction towards zero: 2.7 gives 2 and -2.7 gives
  // -2.
  return p->type == MaterialPropertyType::Int ? p->intValue : int(p->values[0]);
}

Color Material::GetColor(std::string_view name) const {
  const Property* p = Find(name);
  return p && IsVectorLike(p->type) ? Color{p->values[0], p->values[1], p->values[2], p->values[3]} : Color::White();
}

Vector4 Material::GetVector(std::string_view name) const {
  const Property* p = Find(name);
  return p && IsVectorLike(p->type) ? Vector4{p->values[0], p->values[1], p->values[2], p->values[3]} : Vector4{};
}

Matrix4x4 Material::GetMatrix(std::string_view name) const {
  Matrix4x4 m;
  if (const Property* p = Find(name); p && p->type == MaterialPropertyType::Matrix)
    std::memcpy(m.m, p->values, sizeof m.m);
  return m;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->type == MaterialPropertyType::Texture ? p->texture : nullptr;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->type == MaterialPropertyType::Texture ? Vector2{p->values[0], p->values[1]} : Vector2{1, 1};
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->type == MaterialPropertyType::Texture ? Vector2{p->values[2], p->values[3]} : Vector2{};
}

bool Material::Bind() const {
  if (!shader_) return false;
  // The glUniform calls below write to the program in use, so this has to come first.
  shader_->Use();
  ApplyBlend(blend);
  // Each state is set both ways, on or off, since GL would otherwise keep what the previous
  // material chose.
  if (depthTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  if (cullBackFaces) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);

  // Texture units are handed out in the order of the shader's uniform list; only samplers use one
  // up.
  int unit = 0;
  for (const ShaderUniform& u : shader_->Uniforms()) {
    // These belong to the caller, which sets them after Bind(), as Mesh::Draw does with its three
    // matrices.
    if (u.name.starts_with("engine_")) continue;
    if (u.type == UniformType::Sampler2D) {
      if (unit >= detail::kMaterialTextureUnits) continue;
      const Property* p = Find(u.name);
      // White leaves a colour unchanged when multiplied, so a shader that tints its texture still
      // shows the plain tint.
      const GLuint id = p && p->type == MaterialPropertyType::Texture && p->texture ? p->texture->Id()
                                                                                    : detail::WhiteTextureId();
      glActiveTexture(GLenum(GL_TEXTURE0 + unit));
      glBindTexture(GL_TEXTURE_2D, id);
      glUniform1i(u.location, unit);
      ++unit;
      continue;
    }
    const Property* p = Find(u.name);
    // Starts from the shader's defaults and replaces them only when the property's type suits the
    // uniform. A matrix stored under the name of a float uniform is therefore passed over, not
    // misread.
    const float* v = u.defaults;
    int intValue = u.defaultInt;
    bool typeFits = false;
    if (p) {
      switch (u.type) {
        case UniformType::Float:
        case UniformType::Int: typeFits = IsScalar(p->type); break;
        case UniformType::Vec2:
        case UniformType::Vec3:
        case UniformType::Vec4: typeFits = IsVectorLike(p->type); break;
        case UniformType::Mat4: typeFits = p->type == MaterialPropertyType::Matrix; break;
        default: break;
      }
      if (typeFits) {
        v = p->values;
        intValue = p->type == MaterialPropertyType::Int ? p->intValue : int(p->values[0]);
      }
    }
    // For "_SlimeTex_ST" the last three characters are cut off and "_SlimeTex" is looked up; its
    // four values are already in scale, offset order. A fitting property set under the full "_ST"
    // name wins over this.
    if (!typeFits && u.name.ends_with("_ST")) {
      const Property* tex = Find(std::string_view(u.name).substr(0, u.name.size() - 3));
      if (tex && tex->type == MaterialPropertyType::Texture) v = tex->values;
    }
    switch (u.type) {
      case UniformType::Float: glUniform1f(u.location, v[0]); break;
      case UniformType::Int: glUniform1i(u.location, intValue); break;
      case UniformType::Vec2: glUniform2fv(u.location, 1, v); break;
      case UniformType::Vec3: glUniform3fv(u.location, 1, v); break;
      case UniformType::Vec4: glUniform4fv(u.location, 1, v); break;
      // GL_FALSE means no transposing: the 16 floats go to GL as they lie in memory, which it
      // reads column by column.
      case UniformType::Mat4: glUniformMatrix4fv(u.location, 1, GL_FALSE, v); break;
      default: break;
    }
  }
  // Leaves unit 0 active, so that later code calling glBindTexture without choosing a unit does
  // not change one of the higher units.
  glActiveTexture(GL_TEXTURE0);
  return true;
}

}  // namespace engine
