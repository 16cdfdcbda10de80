// The render module in data files: materials and animator controllers as shared assets, and the
// registration of every render component and enum with the data layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"

namespace engine {

template <class T> class TypeBuilder;

struct MaterialFloat {
  std::string name;
  float value = 0;
  static void Describe(TypeBuilder<MaterialFloat>& type);
};
struct MaterialColor {
  std::string name;
  Color value = Color::White();
  static void Describe(TypeBuilder<MaterialColor>& type);
};
struct MaterialVector {
  std::string name;
  Vector4 value;
  static void Describe(TypeBuilder<MaterialVector>& type);
};
/// A texture property: a RenderSystem built-in by name, or a PNG file under the asset root.
struct MaterialTexture {
  std::string name = "_MainTex";
  std::string builtin;
  std::string file;
  Vector2 scale{1, 1};
  Vector2 offset;
  static void Describe(TypeBuilder<MaterialTexture>& type);
};

/// A material file ("type": "Material"): a shader by library name, render state and property values.
/// - The Material is made the first time it is asked for, with the shaders of the current World's
///   RenderSystem. Without graphics it has no shader (it keeps its values, draws nothing).
/// - A shader that fails, a texture file that is missing or a file path leaving the asset root is
///   reported in the log with the file's name; the rest of the material still applies.
/// - Every holder gets the same Material, so changing it (a fader's "_Color") changes it for all.
class MaterialAsset : public Asset {
 public:
  std::string shader = "sprite";
  BlendMode blend = BlendMode::Alpha;
  bool depthTest = false;
  bool depthWrite = false;
  bool cullBackFaces = false;
  std::vector<MaterialFloat> floats;
  std::vector<MaterialColor> colors;
  std::vector<MaterialVector> vectors;
  std::vector<MaterialTexture> textures;

  [[nodiscard]] const std::shared_ptr<Material>& GetMaterial();
  static void Describe(TypeBuilder<MaterialAsset>& type);

 private:
  std::shared_ptr<Material> material_;
};

/// An animator controller file ("type": "AnimatorController"): parameters, states with keyed tracks,
/// transitions. States from files have tracks only (functions come from code).
class AnimatorControllerAsset : public Asset, public AnimatorController {
 public:
  /// The controller, owned by the asset database for the whole run.
  [[nodiscard]] std::shared_ptr<const AnimatorController> Controller() const;
  static void Describe(TypeBuilder<AnimatorControllerAsset>& type);
};

/// Registers the render components ("Camera", "SpriteRenderer", "LineRenderer", "MeshFilter",
/// "MeshRenderer", "ParticleSystem", "Animator", "MaterialScreenEffect"), the assets ("Material",
/// "AnimatorController") and their enums. A camera's culling mask is not in its data yet: layer masks
/// need a data form of their own.
void RegisterRenderTypes();

}  // namespace engine
