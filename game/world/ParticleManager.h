#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class ObjectTemplate;
class ParticleSystem;
}  // namespace sf

namespace stickfall {

// The scene's effect pools: a fixed number of ready copies per effect type, handed out in turn.
// A copy still playing is taken all the same (its particles carry on, a new burst starts), so
// playing never creates anything.
//
// The pools are filled at creation, not before the first frame: the board plays the merge sparkle
// for every restored piece in its own first-frame step, which may come before this manager's.
class ParticleManager : public sf::Component {
 public:
  enum class ParticleType { weaponFire = 0, monsterHit = 1, mergeParticle = 2, RocketParticle = 3 };
  static constexpr int kParticleTypeCount = 4;

  struct ParticleClass {
    std::string name;  // the type's name, written back when the content is edited
    ParticleType particleType = ParticleType::weaponFire;
    sf::ObjectTemplate* particlePrefab = nullptr;
    int poolCount = 0;
    std::vector<sf::Ref<sf::ParticleSystem>> particles;  // the copies, in spawn order
    int i = 0;                                            // the copy handed out next
  };

  static inline sf::Ref<ParticleManager> scr;

  std::vector<ParticleClass> particleClasses;

  // Plays the next copy of the first entry of that type at a world position (and rotation). A
  // type with no entry, or an entry without copies, plays nothing and is logged once.
  void PlayParticle(ParticleType particleType, const glm::vec3& worldPosition);
  void PlayParticle(ParticleType particleType, const glm::vec3& worldPosition,
                    const glm::quat& worldRotation);

  static const char* TypeName(ParticleType type);

  void OnCreate() override;
  void OnEdited() override;

 private:
  sf::ParticleSystem* Next(ParticleType particleType);
  void FillPools();

  uint32_t _reported = 0;  // types already logged as missing
};

}  // namespace stickfall
