// Particle emission, motion and drawing.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_batch.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Keeps the live particles packed in one vector and draws each as a sprite quad. The frame step
// passes the world's delta time to Simulate, which first emits what the rate and the bursts owe,
// then ages, moves and compacts the vector; Draw only reads the result. Play and Stop switch
// emission and leave live particles alone, while disabling the component also clears them.
constexpr float kGravity = 9.81f;

// Systems on active descendants, depth first; no list is built, so per-frame IsAlive checks stay free.
template <class Fn>
void ForEachChildSystem(const SceneObject& object, Fn&& fn) {
  for (SceneObject* child : object.Children()) {
    // An inactive child takes its whole subtree out of the walk.
    if (!child->ActiveInHierarchy()) continue;
    if (auto* system = child->GetComponent<ParticleSystem>()) fn(*system);
    ForEachChildSystem(*child, fn);
  }
}

}  // namespace

void ParticleSystem::OnCreated() {
  particles_.reserve(size_t(std::max(0, maxParticles)));
  const ObjectId id = Owner().Id();
  // With randomSeed 0, both parts of the id enter the seed, so two ids that share an index but not
  // a generation get different streams.
  random_.Seed(randomSeed != 0 ? uint32_t(randomSeed) : id.index * 2654435761u + id.generation);
}

void ParticleSystem::OnEnabled() {
  Renderer::OnEnabled();
  if (playOnEnable) Play(false);
}

void ParticleSystem::OnDisabled() {
  Renderer::OnDisabled();
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::OnFrame() { Simulate(GetWorld().GetClock().deltaTime()); }

void ParticleSystem::Play(bool withChildren) {
  // Playing while already emitting keeps the cycle time and the carry; starting over from zero
  // needs a Stop first.
  if (!emitting_) {
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
  }
  // The walk already reaches every active depth, so children are told not to recurse; otherwise
  // deeper systems would be visited repeatedly.
  if (withChildren) ForEachChildSystem(Owner(), [](ParticleSystem& s) { s.Play(false); });
}

void ParticleSystem::Stop(bool withChildren) {
  emitting_ = false;
  if (withChildren) ForEachChildSystem(Owner(), [](ParticleSystem& s) { s.Stop(false); });
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren) ForEachChildSystem(Owner(), [](ParticleSystem& s) { s.Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (emitting_ || !particles_.empty()) return true;
  bool alive = false;
  if (withChildren) ForEachChildSystem(Owner(), [&](const ParticleSystem& s) { alive = alive || s.IsAlive(false); });
  return alive;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// Equal ends return without touching the stream, so constant values do not advance the random
// sequence.
float ParticleSystem::Pick(ParticleRange range) { return range.min == range.max ? range.min : random_.Range(range.min, range.max); }

void ParticleSystem::EmitOne() {
  if (int(particles_.size()) >= maxParticles) return;
  const float lifetime = Pick(startLifetime);
  // Draw divides age by lifetime, so a particle without a positive lifetime must never enter the
  // list.
  if (lifetime <= 0) return;

  Vector3 position, direction;
  if (shape == ParticleShape::Circle) {
    const Vector2 p = random_.InsideUnitCircle() * radius;
    position = {p.x, p.y, 0};
    const float a = random_.Range(0.0f, 360.0f) * kDeg2Rad;
    // A point nearly at the centre gives no usable direction, so the random angle stands in; with
    // radius 0 every particle takes this path.
    direction = p.SqrLength() > kEpsilon * kEpsilon ? Vector3(p.Normalized()) : Vector3(std::cos(a), std::sin(a), 0);
  } else {
    position = {random_.Range(-radius, radius), 0, 0};
    const float tilt = random_.Range(-angle, angle) * kDeg2Rad;
    // Tilt 0 points along +y, and a positive tilt leans towards -x.
    direction = {-std::sin(tilt), std::cos(tilt), 0};
  }
  const float speed = Pick(startSpeed);
  Particle particle{position, direction * speed, 0, lifetime, Pick(startSize)};
  // World-space particles are converted once, here, which is why later movement of the object does
  // not carry them along.
  if (simulationSpace == ParticleSpace::World) {
    particle.position = transform().TransformPoint(position);
    particle.velocity = transform().TransformDirection(direction) * speed;
  }
  particles_.push_back(particle);
}

// The interval is half open, so a burst at 0.5 fires once when one step ends at 0.5 and the next
// begins there; a burst at exactly the duration does not fire.
void ParticleSystem::FireBursts(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float deltaTime) {
  if (deltaTime <= 0) return;
  if (emitting_) {
    float from = time_;
    time_ += deltaTime;
    // The fraction is carried between steps: at rate 10 and 0.016 s a step owes 0.16, so the
    // seventh reaches 1.12, emits one particle and keeps 0.12.
    rateCarry_ += std::max(0.0f, rateOverTime) * deltaTime;
    const int owed = int(rateCarry_);
    rateCarry_ -= float(owed);
    Emit(owed);
    // One step may span several cycles. With duration 1, time 0.9 and a step of 1.3, bursts fire
    // over [0.9, 1), then [0, 1), and the line after the loop covers [0, 0.2).
    while (emitting_ && time_ >= duration) {
      FireBursts(from, duration);
      // Without the duration check, subtracting zero would leave a looping system in this loop
      // forever.
      if (looping && duration > 0) {
        time_ -= duration;
        from = 0;
      } else {
        emitting_ = false;
        time_ = std::max(0.0f, duration);
      }
    }
    if (emitting_) FireBursts(from, time_);
  }

  Vector3 gravity{0, -kGravity * gravityModifier, 0};
  // Local particles move in the object's frame, so world gravity is turned into that frame each
  // step to keep pulling down when the object rotates.
  if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  size_t alive = 0;
  // Compacts in place and keeps the order: the write index never passes the particle being read.
  // Particles emitted earlier in this step also age and move by the full step.
  for (Particle& p : particles_) {
    p.age += deltaTime;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
    particles_[alive++] = p;
  }
  particles_.resize(alive);
}

void ParticleSystem::Draw(RenderContext& context) {
  if (particles_.empty()) return;
  const Texture* image = texture ? texture.get() : context.system.BuiltinTexture("soft_circle").get();
  const Quaternion facing = context.camera.transform().Rotation();
  const bool local = simulationSpace == ParticleSpace::Local;
  const Matrix4x4& toWorld = transform().LocalToWorld();
  SpriteQuad q;
  q.material = &context.material;
  q.texture = image;
  q.sortKey = context.sortKey;
  for (const Particle& p : particles_) {
    // Simulate removes particles whose age reaches their lifetime, so t stays in [0, 1).
    const float t = p.age / p.lifetime;
    const float size = useSizeOverLifetime ? p.size * sizeOverLifetime.Evaluate(t) : p.size;
    q.color = useColorOverLifetime ? startColor * colorOverLifetime.Evaluate(t) : startColor;
    // Only the position goes through the object's matrix; the quad size does not take the object's
    // scale, even in local space.
    const Vector3 position = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
    q.transform = Matrix4x4::TRS(position, facing, {size, size, 1});
    context.batch.Draw(q);
  }
}

}  // namespace engine
