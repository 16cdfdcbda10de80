// Meshes on scene objects: a holder for the mesh and a renderer that draws it with the object's pose.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace engine {

class Mesh;
template <class T> class TypeBuilder;

/// Holds the mesh that a MeshRenderer on the same object draws; several holders may share one mesh.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  [[nodiscard]] std::string_view TypeName() const override { return "MeshFilter"; }
  static void Describe(TypeBuilder<MeshFilter>& type);
};

/// - Draws the mesh of the MeshFilter on its object (nothing without one).
/// - The default material is simply lit ("mesh_lit": one directional light plus ambient), opaque,
///   with depth test and depth writes; "mesh_unlit" gives flat colours.
class MeshRenderer : public Renderer {
 public:
  [[nodiscard]] std::string_view TypeName() const override { return "MeshRenderer"; }
  static void Describe(TypeBuilder<MeshRenderer>& type);

 protected:
  [[nodiscard]] std::string_view DefaultShader() const override { return "mesh_lit"; }
  void ConfigureDefaultMaterial(Material& material) const override;
  void Draw(RenderContext& context) override;
};

}  // namespace engine
