// A CPU particle system on a scene object: emission over time and in bursts from a circle or a cone,
// motion under gravity, size and colour over each particle's life, drawn as sprites.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/gradient.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"

namespace engine {

class Texture;
template <class T> class TypeBuilder;

/// A value drawn uniformly between min and max for each new particle.
struct ParticleRange {
  float min = 0, max = 0;
  constexpr ParticleRange() = default;
  constexpr ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads naturally
  constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
  static void Describe(TypeBuilder<ParticleRange>& type);
};

/// Shapes lie in the object's XY plane, the game's plane.
enum class ParticleShape : uint8_t {
  Circle,  // from a point inside the radius, moving away from the centre
  Cone,    // from a point on the segment of half-length `radius` along local x, moving along local +y
           // tilted by up to `angle` degrees either way
};

enum class ParticleSpace : uint8_t {
  World,  // particles stay where they were emitted when the object moves
  Local,  // particles move with the object
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle, in [0, duration)
  int count = 10;
  static void Describe(TypeBuilder<ParticleBurst>& type);
};

/// - Play starts a cycle of `duration` seconds (repeated when `looping`); while emitting, particles are
///   emitted at `rateOverTime` per second and the bursts fire as their time passes. Stop ends the
///   emission while live particles finish their lives; Clear removes them.
/// - Child systems are ParticleSystems on descendant objects: Play, Stop, Clear and IsAlive take them
///   along unless told otherwise.
/// - Deactivating the object (or disabling the component) stops the system and clears its particles;
///   enabling it plays it again when `playOnEnable` is set.
/// - Steps in the frame step with the game's scaled time. At most `maxParticles` live at once (further
///   emissions are dropped); buffers are sized once, so steady emission allocates nothing.
/// - Each particle is a camera-facing quad of its size in world units, tinted by its colour, textured
///   with `texture` ("soft_circle" from the RenderSystem when null).
/// - Randomness comes from the system's own stream, seeded by `randomSeed` (0: by the object's id),
///   so effects do not disturb the game's random sequence.
class ParticleSystem : public Renderer {
 public:
  struct Particle {
    Vector3 position;  // in world or local space, as `simulationSpace` says
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
  };

  float duration = 5;
  bool looping = true;
  bool playOnEnable = true;
  ParticleRange startLifetime{5};
  ParticleRange startSpeed{5};
  ParticleRange startSize{1};
  Color startColor = Color::White();
  float gravityModifier = 0;  // times (0, -9.81, 0)
  ParticleSpace simulationSpace = ParticleSpace::World;
  int maxParticles = 1000;

  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;

  ParticleShape shape = ParticleShape::Cone;
  float radius = 1;
  float angle = 25;

  bool useSizeOverLifetime = false;
  Curve sizeOverLifetime;  // times the start size, over the particle's life 0..1
  bool useColorOverLifetime = false;
  Gradient colorOverLifetime;  // times the start colour, over the particle's life 0..1

  std::shared_ptr<Texture> texture;
  int randomSeed = 0;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  /// Emits `count` particles at once, playing or not.
  void Emit(int count);
  /// Emitting, or particles still alive (in the children too when asked).
  [[nodiscard]] bool IsAlive(bool withChildren = true) const;
  [[nodiscard]] bool IsEmitting() const { return emitting_; }
  [[nodiscard]] int ParticleCount() const { return int(particles_.size()); }
  [[nodiscard]] std::span<const Particle> Particles() const { return particles_; }
  /// Seconds into the current cycle.
  [[nodiscard]] float Time() const { return time_; }

  /// Advances the simulation by `deltaTime` seconds (the frame step does this).
  void Simulate(float deltaTime);

  [[nodiscard]] std::string_view TypeName() const override { return "ParticleSystem"; }
  static void Describe(TypeBuilder<ParticleSystem>& type);

 protected:
  [[nodiscard]] bool DrawsThroughBatch() const override { return true; }
  void Draw(RenderContext& context) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void EmitOne();
  void FireBursts(float from, float to);
  [[nodiscard]] float Pick(ParticleRange range);

  std::vector<Particle> particles_;
  RandomStream random_;
  float time_ = 0;
  float rateCarry_ = 0;  // fractional particles owed by the rate
  bool emitting_ = false;
};

}  // namespace engine
