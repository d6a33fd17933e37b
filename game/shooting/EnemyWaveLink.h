#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

// What aiming and the avatar need of the enemy wave, which is built in game/enemies on top of this
// subsystem: halting or releasing the monsters' advance, and the stickmen of the monster the
// marker follows. The wave controller implements it and registers itself at creation; a wave that
// is destroyed (its scene unloaded) reads as none.
class EnemyWaveLink {
 public:
  virtual ~EnemyWaveLink() = default;

  // Sets the wave's move flag (the wave ignores it while the level is ending).
  virtual void StartMoving(bool move) = 0;
  // The current monster is the first of the active monsters, else of the small bosses, else of
  // the big bosses. Returns -1 when there is none, else the length of its stickman list.
  virtual int CurrentStickmanCount() const = 0;
  // The world position of stickman `index` (0 <= index < CurrentStickmanCount()).
  virtual glm::vec3 CurrentStickmanPosition(int index) const = 0;

  static void Register(const sf::Component& wave, EnemyWaveLink& link) {
    _owner.Set(&wave);
    _link = &link;
  }
  // The registered wave while its component lives, else nullptr.
  static EnemyWaveLink* Get() { return _owner.GetObject() != nullptr ? _link : nullptr; }

 private:
  static inline sf::RefBase _owner;
  static inline EnemyWaveLink* _link = nullptr;
};

}  // namespace stickfall
