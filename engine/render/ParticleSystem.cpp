#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"

namespace sf {
namespace {

// Never destroyed: a system that outlives the program's static objects still leaves it safely.
EnabledList<ParticleSystem>& EnabledSystems() {
  static auto* list = new EnabledList<ParticleSystem>(1024);
  return *list;
}

}  // namespace

ParticleSystem::~ParticleSystem() {
  EnabledSystems().Leave(_enabledPlace, &ParticleSystem::_enabledPlace);
}

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
  return EnabledSystems().members();
}

void ParticleSystem::OnEnable() {
  EnabledSystems().Join(this, _enabledPlace);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  EnabledSystems().Leave(_enabledPlace, &ParticleSystem::_enabledPlace);
}

void ParticleSystem::FillPool() {
  if (maxParticles < 0) {
    Log::Error("ParticleSystem on '" + gameObject().name + "': maxParticles is negative");
    maxParticles = 0;
  }
  _pool.assign(static_cast<size_t>(maxParticles), Particle{});
  _alive = std::min(_alive, maxParticles);
}

void ParticleSystem::Play() {
  ++_playCount;
  _emitting = true;
  _dropLogged = false;
  _emitTime = 0;
  _rateEmitted = 0;
  _cycles = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  _emitting = false;
  if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (_alive >= static_cast<int>(_pool.size())) {
    ++_dropped;
    if (!_dropLogged) {
      _dropLogged = true;
      Log::Warning("ParticleSystem on '" + gameObject().name + "': all " +
                   std::to_string(_pool.size()) + " particles are alive; emission dropped");
    }
    return;
  }
  // A direction in the cone around +z: an angle off the axis, then a turn about it.
  Random& random = engine().random;
  const float off = glm::radians(random.Range(0.0f, std::max(coneAngle, 0.0f)));
  const float turn = glm::radians(random.Range(0.0f, 360.0f));
  const glm::vec3 local{std::sin(off) * std::cos(turn), std::sin(off) * std::sin(turn),
                        std::cos(off)};
  Particle& p = _pool[_alive++];
  p.age = 0;
  p.lifetime = std::max(startLifetime, 0.0001f);
  p.size = startSize;
  p.color = startColor;
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform().position();
    p.velocity = transform().rotation() * local * startSpeed;
  } else {
    p.position = glm::vec3(0);
    p.velocity = local * startSpeed;
  }
}

void ParticleSystem::Simulate(float seconds) {
  // Living particles first, so the ones born below start at the emitter this frame.
  glm::vec3 gravity{0, -kGravity * gravityModifier, 0};
  if (simulationSpace == SimulationSpace::Local) {
    gravity = transform().InverseTransformDirection(gravity);
  }
  for (int i = 0; i < _alive;) {
    Particle& p = _pool[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = _pool[--_alive];  // order is not kept; the front end sorts what it needs to
      continue;
    }
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    const float life = p.age / p.lifetime;
    p.size = startSize * Math::Lerp(1.0f, endSizeFactor, life);
    p.color = Color::Lerp(startColor, endColor, life);
    ++i;
  }

  if (!_emitting) return;
  // Emission is counted from the time since Play, not summed per frame, so a cycle of 0.5 s
  // at 30 per second gives exactly 15 whatever the frame times were.
  _emitTime += seconds;
  if (!looping) _emitTime = std::min(_emitTime, static_cast<double>(duration));
  const auto due =
      static_cast<int64_t>(std::floor(std::max(emissionRate, 0.0f) * _emitTime + 1e-6));
  Emit(static_cast<int>(due - _rateEmitted));
  _rateEmitted = due;
  if (looping && duration > 0) {
    const auto cycles = static_cast<int64_t>(std::floor(_emitTime / duration + 1e-9));
    for (; _cycles < cycles; ++_cycles) Emit(burstCount);
  } else if (_emitTime >= duration) {
    _emitting = false;
  }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return simulationSpace == SimulationSpace::World ? particle.position
                                                   : transform().TransformPoint(particle.position);
}

void ParticleSystem::OnUpdate() { Simulate(engine().time.deltaTime()); }

}  // namespace sf
