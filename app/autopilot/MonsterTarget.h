#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/JuniorBoss.h"

namespace stickfall {

// One live monster of the wave as the shooter sees it: a junior boss, a big boss or a large
// monster, and its live stickmen by index. The wave's own "current monster" (the one the aim
// glides to) is the first in its lists, which with several junior bosses on the field is not the
// one about to reach the avatar; a player shoots the nearest.
class MonsterTarget {
 public:
  // How much nearer another monster must be before the shooter turns to it: two junior bosses
  // starting side by side are as near as each other, and turning between them at every look
  // would send the marker back and forth without a kill while both walk up.
  static constexpr float kSwitchMargin = 1.5f;

  // The started, live monster with stickmen nearest `from` (the avatar); `current` while it is
  // live and no other is nearer by kSwitchMargin; none when there is none.
  static MonsterTarget Nearest(const glm::vec3& from, const MonsterTarget& current);

  bool operator==(const MonsterTarget& other) const = default;
  // Live stickmen on it now (0 for none or a dead monster).
  int Count() const;
  // Distance from `from` to the monster; -1 for none.
  float Distance(const glm::vec3& from) const;
  glm::vec3 StickmanPosition(int index) const;

 private:
  sf::Ref<JuniorBoss> _junior;
  sf::Ref<BigBoss> _big;
  sf::Ref<BossManager> _large;
};

}  // namespace stickfall
