// The designer's view of the render module: each component's data fields and operations, the
// material and animator controller assets, and their registration.
#include "engine/render/renderer_types.h"

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/data/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_effect.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"

namespace engine {

// --- Components -----------------------------------------------------------------------------------------

void Camera::Describe(TypeBuilder<Camera>& type) {
  // A Describe function ties data names to member pointers. The string is the name that data uses,
  // so changing it breaks files that hold the old one, while the C++ member can be renamed freely.
  // The depthTextureRequested entry is a plain data member: setting it does not run
  // SetDepthTextureRequested, which is offered as a separate operation.
  type.Field("projection", &Camera::projection)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clear", &Camera::clear)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("viewportRect", &Camera::viewportRect)
      .Field("depthTextureRequested", &Camera::depthTextureRequested_)
      .Operation("SetDepthTextureRequested", &Camera::SetDepthTextureRequested);
}

// Renderer is abstract and has no RegisterType call below; derived types name it through
// Base<Renderer>() instead. The "material" entry holds the asset. Renderer::OnEnabled takes the
// Material from it only when the renderer has neither a shared one nor its own, so a change made
// after that is not picked up by enabling again.
void Renderer::Describe(TypeBuilder<Renderer>& type) {
  type.Field("material", &Renderer::materialAsset)
      .Field("sortingLayer", &Renderer::sortingLayer)
      .Field("sortingOrder", &Renderer::sortingOrder);
}

void Sprite::Describe(TypeBuilder<Sprite>& type) {
  type.Field("name", &Sprite::name)
      .Field("rect", &Sprite::rect)
      .Field("pivot", &Sprite::pivot)
      .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
  // Renderer's description already holds the material and sorting entries, so they are not
  // repeated here.
  type.Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
  type.Base<Renderer>()
      .Field("positions", &LineRenderer::positions_)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>&) {}  // meshes are made in code

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) { type.Base<Renderer>(); }

void ParticleRange::Describe(TypeBuilder<ParticleRange>& type) {
  type.Field("min", &ParticleRange::min).Field("max", &ParticleRange::max);
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& type) {
  type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
  type.Base<Renderer>()
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnEnable", &ParticleSystem::playOnEnable)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("radius", &ParticleSystem::radius)
      .Field("angle", &ParticleSystem::angle)
      .Field("useSizeOverLifetime", &ParticleSystem::useSizeOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("useColorOverLifetime", &ParticleSystem::useColorOverLifetime)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Clear", &ParticleSystem::Clear)
      .Operation("Emit", &ParticleSystem::Emit);
}

void MaterialScreenEffect::Describe(TypeBuilder<MaterialScreenEffect>& type) {
  // As with Renderer, "material" is the asset, and OnEnabled takes its Material only if none has
  // been set. The camera is asked for a depth texture in OnEnabled too, so turning useDepthTexture
  // on later makes no request until the effect is next enabled.
  type.Field("material", &MaterialScreenEffect::materialAsset).Field("useDepthTexture", &MaterialScreenEffect::useDepthTexture);
}

void AnimatorTrack::Describe(TypeBuilder<AnimatorTrack>& type) {
  type.Field("target", &AnimatorTrack::target).Field("property", &AnimatorTrack::property).Field("curve", &AnimatorTrack::curve);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
  type.Field("name", &AnimatorState::name)
      .Field("duration", &AnimatorState::duration)
      .Field("loop", &AnimatorState::loop)
      .Field("tracks", &AnimatorState::tracks);
}

void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& type) {
  type.Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultValue", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& type) {
  type.Field("parameter", &AnimatorCondition::parameter).Field("mode", &AnimatorCondition::mode);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& type) {
  type.Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime);
}

void Animator::Describe(TypeBuilder<Animator>& type) {
  type.Field("controller", &Animator::controllerAsset)
      .Field("speed", &Animator::speed)
      .Field("useUnscaledTime", &Animator::useUnscaledTime)
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger);
}

// --- Assets ---------------------------------------------------------------------------------------------

void MaterialFloat::Describe(TypeBuilder<MaterialFloat>& type) {
  type.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}
void MaterialColor::Describe(TypeBuilder<MaterialColor>& type) {
  type.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value);
}
void MaterialVector::Describe(TypeBuilder<MaterialVector>& type) {
  type.Field("name", &MaterialVector::name).Field("value", &MaterialVector::value);
}
void MaterialTexture::Describe(TypeBuilder<MaterialTexture>& type) {
  // The builtin and file entries are two sources for one texture. When both are filled in,
  // GetMaterial uses file and ignores builtin, even if the file then fails to load.
  type.Field("name", &MaterialTexture::name)
      .Field("builtin", &MaterialTexture::builtin)
      .Field("file", &MaterialTexture::file)
      .Field("scale", &MaterialTexture::scale)
      .Field("offset", &MaterialTexture::offset);
}

void MaterialAsset::Describe(TypeBuilder<MaterialAsset>& type) {
  // These members are the data form of a material. The live material_ is left undescribed;
  // GetMaterial makes it from these values.
  type.Field("shader", &MaterialAsset::shader)
      .Field("blend", &MaterialAsset::blend)
      .Field("depthTest", &MaterialAsset::depthTest)
      .Field("depthWrite", &MaterialAsset::depthWrite)
      .Field("cullBackFaces", &MaterialAsset::cullBackFaces)
      .Field("floats", &MaterialAsset::floats)
      .Field("colors", &MaterialAsset::colors)
      .Field("vectors", &MaterialAsset::vectors)
      .Field("textures", &MaterialAsset::textures);
}

// Builds the Material on the first call and returns the same one afterwards, with or without a
// shader. Render state and property values are copied in, so later changes to the asset's members
// do not reach a Material already made. Shader and texture problems are logged and passed over, so
// the result is never null. The reference is to material_ itself and lasts only as long as the
// asset.
const std::shared_ptr<Material>& MaterialAsset::GetMaterial() {
  if (material_) return material_;
  // Prefix for the log messages. An asset without a path gives, for example, "material: texture
  // '_MainTex': " followed by the reason.
  const std::string where = AssetPath().empty() ? std::string("material") : AssetDisplayPath(AssetPath());
  // Both pointers may be null, since a material can be asked for before there is a World or a
  // RenderSystem.
  World* world = World::Current();
  RenderSystem* render = world ? world->FindSystem<RenderSystem>() : nullptr;
  std::shared_ptr<Shader> program;
  // Without a shader library, program stays null and nothing is logged, because having no graphics
  // is an accepted state. Only a failed lookup counts as an error.
  if (render && render->Shaders()) {
    std::string error;
    program = render->Shaders()->Get(shader, &error);
    if (!program) Log::Error(where + ": " + error);
  }
  // A null program is allowed: the Material still gets its state and values.
  // MaterialScreenEffect::Apply, for one, answers a missing shader with a plain copy.
  material_ = std::make_shared<Material>(program);
  Material& m = *material_;
  m.blend = blend;
  m.depthTest = depthTest;
  m.depthWrite = depthWrite;
  m.cullBackFaces = cullBackFaces;
  for (const MaterialFloat& f : floats) m.SetFloat(f.name, f.value);
  for (const MaterialColor& c : colors) m.SetColor(c.name, c.value);
  for (const MaterialVector& v : vectors) m.SetVector(v.name, v.value);
  for (const MaterialTexture& t : textures) {
    // Starts null for each entry and stays null when the path is refused, the load fails or
    // graphics are not attached.
    std::shared_ptr<Texture> texture;
    // Testing for an empty name first is also what makes front() valid in the path check.
    if (!t.file.empty()) {
      // The path comes from a data file: it must stay inside the asset root.
      if (t.file.find("..") != std::string::npos || t.file.front() == '/' || t.file.find(':') != std::string::npos) {
        // The path is checked before graphics are, so a bad one is reported even where no texture
        // could be loaded. The test looks for two dots anywhere, so "a..b.png" is refused as well
        // as "../b.png".
        Log::Error(where + ": texture '" + t.name + "': '" + t.file + "' leaves the asset folder");
      } else if (render && render->IsAttached()) {
        std::string error;
        // Needs an attached RenderSystem; without one the file is not opened and no error is
        // logged.
        texture = Texture::LoadPng(AssetRoot() + "/" + t.file, &error);
        if (!texture) Log::Error(where + ": texture '" + t.name + "': " + error);
      }
    } else if (!t.builtin.empty() && render && render->IsAttached()) {
      texture = render->BuiltinTexture(t.builtin);
    }
    // Runs for a null texture too, so a failed entry still passes on its name, scale and offset,
    // and the entries after it are handled as usual.
    m.SetTexture(t.name, texture);
    m.SetTextureScale(t.name, t.scale);
    m.SetTextureOffset(t.name, t.offset);
  }
  return material_;
}

void AnimatorControllerAsset::Describe(TypeBuilder<AnimatorControllerAsset>& type) {
  type.Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("transitions", &AnimatorController::transitions);
}

// Uses the aliasing constructor with an empty owner: the pointer returned tests true but has a use
// count of 0 and keeps nothing alive, so it must not outlive the asset. A weak_ptr made from it is
// expired at once, and lock() on it gives null. The cast selects the AnimatorController base, one
// of the asset's two bases.
std::shared_ptr<const AnimatorController> AnimatorControllerAsset::Controller() const {
  // Not owning: the database keeps the asset for the whole run.
  return std::shared_ptr<const AnimatorController>(std::shared_ptr<void>(), static_cast<const AnimatorController*>(this));
}

// --- Registration ---------------------------------------------------------------------------------------

void RegisterRenderTypes() {
  // Each pair ties a data name to an enumerator. An enumerator added in C++ needs its own pair
  // here before data can name it.
  RegisterEnum<CameraProjection>("CameraProjection",
                                 {{"Perspective", CameraProjection::Perspective}, {"Orthographic", CameraProjection::Orthographic}});
  RegisterEnum<CameraClear>("CameraClear",
                            {{"Color", CameraClear::Color}, {"DepthOnly", CameraClear::DepthOnly}, {"Nothing", CameraClear::Nothing}});
  RegisterEnum<BlendMode>("BlendMode", {{"Opaque", BlendMode::Opaque},
                                        {"Alpha", BlendMode::Alpha},
                                        {"Premultiplied", BlendMode::Premultiplied},
                                        {"Additive", BlendMode::Additive},
                                        {"Multiply", BlendMode::Multiply}});
  RegisterEnum<ParticleShape>("ParticleShape", {{"Circle", ParticleShape::Circle}, {"Cone", ParticleShape::Cone}});
  RegisterEnum<ParticleSpace>("ParticleSpace", {{"World", ParticleSpace::World}, {"Local", ParticleSpace::Local}});
  RegisterEnum<AnimatorParameterType>("AnimatorParameterType",
                                      {{"Bool", AnimatorParameterType::Bool}, {"Trigger", AnimatorParameterType::Trigger}});
  RegisterEnum<AnimatorConditionMode>("AnimatorConditionMode", {{"IsTrue", AnimatorConditionMode::IsTrue},
                                                                {"IsFalse", AnimatorConditionMode::IsFalse},
                                                                {"Trigger", AnimatorConditionMode::Trigger}});
  // A new type needs both a Describe and a line here to become known to the data layer.
  RegisterType<Sprite>("Sprite");
  RegisterType<ParticleRange>("ParticleRange");
  RegisterType<ParticleBurst>("ParticleBurst");
  RegisterType<AnimatorTrack>("AnimatorTrack");
  RegisterType<AnimatorState>("AnimatorState");
  RegisterType<AnimatorParameter>("AnimatorParameter");
  RegisterType<AnimatorCondition>("AnimatorCondition");
  RegisterType<AnimatorTransition>("AnimatorTransition");
  RegisterType<MaterialFloat>("MaterialFloat");
  RegisterType<MaterialColor>("MaterialColor");
  RegisterType<MaterialVector>("MaterialVector");
  RegisterType<MaterialTexture>("MaterialTexture");
  RegisterType<Camera>("Camera");
  RegisterType<SpriteRenderer>("SpriteRenderer");
  RegisterType<LineRenderer>("LineRenderer");
  RegisterType<MeshFilter>("MeshFilter");
  RegisterType<MeshRenderer>("MeshRenderer");
  RegisterType<ParticleSystem>("ParticleSystem");
  RegisterType<MaterialScreenEffect>("MaterialScreenEffect");
  RegisterType<Animator>("Animator");
  // The data name differs from the class: files say "type": "Material", which means MaterialAsset
  // and not the Material it makes. The next line does the same for AnimatorControllerAsset.
  RegisterType<MaterialAsset>("Material");
  RegisterType<AnimatorControllerAsset>("AnimatorController");
}

}  // namespace engine
