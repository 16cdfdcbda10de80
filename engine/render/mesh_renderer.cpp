// Drawing the object's mesh with its pose.
#include "engine/render/mesh_renderer.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Draws the mesh held by the MeshFilter on the same object, using the object's local-to-world
// matrix; the opaque default material writes depth, so the depth test settles overlaps.
void MeshRenderer::ConfigureDefaultMaterial(Material& material) const {
  material.blend = BlendMode::Opaque;
  material.depthTest = true;
  material.depthWrite = true;
}

void MeshRenderer::Draw(RenderContext& context) {
  const MeshFilter* filter = Owner().GetComponent<MeshFilter>();
  // The filter is looked up on every draw, so a swapped mesh shows without telling this renderer.
  if (!filter || !filter->mesh) return;
  filter->mesh->Draw(context.material, transform().LocalToWorld(), context.view, context.projection);
}

}  // namespace engine
