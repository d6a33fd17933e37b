/*
 * Keeps a pool of particle system copies for each configured effect and plays them in rotation at
 * the positions asked for. Creation fills the pools under this object; both PlayParticle overloads
 * then get a system from Next, place it, make sure it is active and start it. When requests
 * outnumber the copies, the copy used longest ago is moved and played again, whether or not it has
 * finished.
 */
#include "game/world/ParticleManager.h"

#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace stickfall {

const char* ParticleManager::TypeName(ParticleType type) {
  switch (type) {
    case ParticleType::weaponFire: return "weaponFire";
    case ParticleType::monsterHit: return "monsterHit";
    case ParticleType::mergeParticle: return "mergeParticle";
    case ParticleType::RocketParticle: return "RocketParticle";
  }
  return "?";
}

void ParticleManager::OnCreate() {
  scr = this;
  FillPools();
}

void ParticleManager::OnEdited() {
  // The name is rewritten from the type, so one typed by hand is lost. Entries are looked up by
  // type, not by name.
  for (ParticleClass& entry : particleClasses) entry.name = TypeName(entry.particleType);
}

void ParticleManager::FillPools() {
  for (ParticleClass& entry : particleClasses) {
    // The list and cursor are reset before the checks, so an entry skipped below ends up with no
    // copies and Next treats it as unplayable.
    entry.particles.clear();
    entry.i = 0;
    // A count of 0 or less is passed over without an error, unlike a missing prefab.
    if (entry.poolCount <= 0) continue;
    if (entry.particlePrefab == nullptr || entry.particlePrefab->root() == nullptr) {
      sf::Log::Error(std::string("ParticleManager: the ") + TypeName(entry.particleType) +
                     " entry has no particlePrefab, so it has nothing to play");
      continue;
    }
    entry.particles.reserve(static_cast<size_t>(entry.poolCount));
    for (int copy = 0; copy < entry.poolCount; ++copy) {
      sf::SceneObject* object = entry.particlePrefab->Instantiate(&transform());
      auto* system = object->GetComponentInChildren<sf::ParticleSystem>(true);
      if (system == nullptr) {
        sf::Log::Error(std::string("ParticleManager: the particlePrefab of the ") +
                       TypeName(entry.particleType) + " entry has no ParticleSystem");
        // The copies share one prefab, so the first failure ends this entry; the loop goes on with
        // the next entry.
        break;
      }
      entry.particles.emplace_back(system);
    }
  }
}

sf::ParticleSystem* ParticleManager::Next(ParticleType particleType) {
  for (ParticleClass& entry : particleClasses) {
    if (entry.particleType != particleType) continue;
    // Only the first entry of a type is ever used, even when it cannot play.
    const int copies = static_cast<int>(entry.particles.size());
    // Leaves the loop for the warning below, so an empty pool is reported just like a missing
    // entry.
    if (copies == 0) break;
    sf::ParticleSystem* system = entry.particles[static_cast<size_t>(entry.i)].Get();
    // With 3 copies the cursor runs 0, 1, 2, 0. It advances even when the reference just read is
    // empty, so one lost copy doesn't block the others.
    entry.i = (entry.i + 1) % copies;
    return system;
  }
  // One bit per type, so a repeated request for an unplayable type logs once while other types
  // still get their own warning.
  const uint32_t bit = 1u << static_cast<int>(particleType);
  if ((_reported & bit) == 0) {
    _reported |= bit;
    sf::Log::Warning(std::string("ParticleManager: nothing to play for ") +
                     TypeName(particleType) + ": no particleClasses entry with copies");
  }
  return nullptr;
}

void ParticleManager::PlayParticle(ParticleType particleType, const glm::vec3& worldPosition) {
  sf::ParticleSystem* system = Next(particleType);
  if (system == nullptr) return;
  // Only the position is set, so a copy keeps the rotation it had, including one given by the
  // other overload.
  system->transform().SetPosition(worldPosition);
  if (!system->gameObject().activeInHierarchy()) system->gameObject().SetActive(true);
  system->Play();
}

void ParticleManager::PlayParticle(ParticleType particleType, const glm::vec3& worldPosition,
                                   const glm::quat& worldRotation) {
  sf::ParticleSystem* system = Next(particleType);
  if (system == nullptr) return;
  // Placed before Play, so the effect starts out from the new position and rotation.
  system->transform().SetPositionAndRotation(worldPosition, worldRotation);
  if (!system->gameObject().activeInHierarchy()) system->gameObject().SetActive(true);
  system->Play();
}

}  // namespace stickfall
