#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/EnabledList.h"

namespace sf {

struct Particle {
  glm::vec3 position{0};  // in the system's simulation space
  glm::vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
};

// A burst-and-stream particle effect simulated on the CPU; the front end draws each live
// particle as a camera-facing square. Particles leave the object's position along its +z,
// spread in a cone, so placing and turning the object aims the effect.
//
// The pool of maxParticles is filled when the component is created and never grows: when
// every particle is alive, further emission is dropped and counted, and the first drop of a
// play is logged.
class ParticleSystem : public Component {
 public:
  enum class SimulationSpace { Local, World };

  int maxParticles = 64;
  // One cycle of emission, in seconds; a looping system starts the next cycle with a new burst.
  float duration = 1;
  bool looping = false;
  bool playOnAwake = false;
  float startLifetime = 1;
  float startSpeed = 5;
  float startSize = 0.2f;
  // The size at the end of a particle's life, as a factor of startSize.
  float endSizeFactor = 1;
  // Colour over life: startColor when born, endColor when it dies.
  Color startColor = Color::White();
  Color endColor = Color::White();
  // Times the world's gravity (9.81 downwards).
  float gravityModifier = 0;
  // Particles emitted at once at the start of each cycle.
  int burstCount = 10;
  // Particles per second during a cycle.
  float emissionRate = 0;
  // Half-angle of the emission cone around +z, in degrees; 0 emits straight ahead.
  float coneAngle = 25;
  // World: particles stay where they were emitted when the object moves. Local: they move
  // with it.
  SimulationSpace simulationSpace = SimulationSpace::World;

  static constexpr float kGravity = 9.81f;

  // Starts a cycle from its beginning, with its burst at once; particles still alive from an
  // earlier play carry on. Playing a system that is still playing starts it again, so a pooled
  // effect reused in quick succession still bursts every time.
  void Play();
  // Ends emission; living particles fade out unless clear.
  void Stop(bool clear = false);
  void Clear() { _alive = 0; }
  // Emits count particles now, playing or not.
  void Emit(int count);
  // Advances emission and every particle; run by OnUpdate with the frame's delta time.
  void Simulate(float seconds);

  // Emitting, or particles are still alive.
  bool isPlaying() const { return _emitting || _alive > 0; }
  bool isEmitting() const { return _emitting; }
  int particleCount() const { return _alive; }
  std::span<const Particle> particles() const { return {_pool.data(), size_t(_alive)}; }
  glm::vec3 WorldPosition(const Particle& particle) const;
  // How often Play ran, and how many particles a full pool refused.
  int playCount() const { return _playCount; }
  int droppedCount() const { return _dropped; }

  // Every particle system that is active and enabled now, of every engine, in no fixed order
  // (see EnabledList): what the front end draws.
  static const std::vector<ParticleSystem*>& Enabled();
  ~ParticleSystem() override;

  void OnCreate() override { FillPool(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnEdited() override { FillPool(); }

 private:
  void FillPool();
  void EmitOne();

  std::vector<Particle> _pool;  // [0, _alive) are the live particles
  int _alive = 0;
  bool _emitting = false;
  bool _dropLogged = false;
  double _emitTime = 0;      // seconds emitting since Play
  int64_t _rateEmitted = 0;  // emitted by the rate since Play
  int64_t _cycles = 0;       // cycles begun after the first
  int _playCount = 0;
  int _dropped = 0;
  EnabledPlace _enabledPlace;  // in Enabled()
};

}  // namespace sf
