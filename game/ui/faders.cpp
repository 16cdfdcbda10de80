// How each fader reads and writes the colour of its kind of target.
#include "game/ui/faders.h"

#include <stdexcept>
#include <string>

#include "engine/data/reflection.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"

namespace game {

namespace {
// Supplies the colour reads and writes that the shared fader calls from Initialise and SetOpacity.
// The renderer's pair uses this one property name for both, so the colour captured is the colour
// later faded. Each Describe takes over the base fader's fields and operations and adds none.
constexpr std::string_view kColorProperty = "_Color";
}  // namespace

void ImageFader::Describe(engine::TypeBuilder<ImageFader>& type) { type.Base<Fader<engine::UiImage>>(); }
void CanvasFader::Describe(engine::TypeBuilder<CanvasFader>& type) { type.Base<Fader<engine::CanvasGroup>>(); }
void RendererFader::Describe(engine::TypeBuilder<RendererFader>& type) { type.Base<Fader<engine::Renderer>>(); }

engine::Color ImageFader::GetColorFromRenderer() { return Target().color; }
void ImageFader::SetColorToRenderer(engine::Color c) { Target().color = c; }

// Does not touch the target, so with `_renderer` unset the error comes from the write that follows
// in Initialise.
engine::Color CanvasFader::GetColorFromRenderer() { return engine::Color::White(); }
void CanvasFader::SetColorToRenderer(engine::Color c) { Target().alpha = c.a; }

engine::Material& RendererFader::SharedMaterial() const {
  // Looked up at each read and write, so a material swapped during a fade is picked up at the next
  // step.
  engine::Material* material = Target().SharedMaterial().get();
  if (!material)
    throw std::logic_error("RendererFader on '" + Owner().Path() + "': the renderer has no material to fade");
  return *material;
}

engine::Color RendererFader::GetColorFromRenderer() { return SharedMaterial().GetColor(kColorProperty); }
void RendererFader::SetColorToRenderer(engine::Color c) { SharedMaterial().SetColor(kColorProperty, c); }

}  // namespace game
