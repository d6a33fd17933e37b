#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace sf {
class SceneObject;
}

namespace stickfall {

class AmmoStorage;

// The magazine as a row of cells on the screen: a cell goes dark per shot, and a refill lights
// them again one every 20 ms of real time, last cell first. The delays are routines on this
// component, so a refill still pending when its scene unloads does nothing. With
// followPlayerWeapon it follows the avatar's current weapon by itself.
class DisplayMagazine : public sf::Component {
 public:
  static inline sf::Ref<DisplayMagazine> scr;

  std::vector<sf::Ref<sf::SceneObject>> magazineCells;
  bool isFilled = true;
  bool followPlayerWeapon = true;

  void MagazineDeacrease(int index);
  void MagazineRefill(bool wait);

  void OnCreate() override { scr = this; }
  void OnUpdate() override;

 private:
  sf::Routine Fill(int index);
  sf::Routine RefillInTurn();
  void Follow();

  sf::Ref<sf::Component> _followed;  // the storage whose magazine is shown
  int _shown = 0;                    // shots of the current magazine already shown
  int _reloadsSeen = 0;
};

}  // namespace stickfall
