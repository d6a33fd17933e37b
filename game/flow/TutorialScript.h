#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class SceneObject;
}

namespace stickfall {

// The tutorial: on the first level the merge controls are hidden and a tap starts the level; on
// the second level (the tutorial level) its steps are shown one after another as the player
// buys, merges and arms the weapon.
class TutorialScript : public sf::Component {
 public:
  struct StateSettings {
    std::string name;  // a label for designers only
    std::vector<sf::Ref<sf::SceneObject>> stateList;
  };

  static inline sf::Ref<TutorialScript> scr;

  std::vector<StateSettings> stateSettings;
  sf::Ref<sf::SceneObject> mergePanel;
  sf::Ref<sf::SceneObject> buyButton;
  sf::Ref<sf::SceneObject> tapToStart;
  sf::Ref<sf::SceneObject> tapToStartText;
  sf::Ref<sf::SceneObject> mergePaneltapToStart;
  bool isTutorialLevel = false;

  // close: show step stateNumber again and nothing else. Otherwise hide the step before it,
  // show it and count one step taken. A step number with no step shows nothing.
  void ChangeState(int stateNumber, bool close);
  // The first level is played without merging.
  void MergePanelDeactive();
  int stateIndex() const { return _stateIndex; }

  // The tutorial's reactions to the board, for the buy button, the merge and the weapon cell.
  // Each does nothing off the tutorial level or without a tutorial in the scene.
  static void PieceBought();
  static void PiecesMerged();
  static void WeaponCellFilled();

  void OnCreate() override { scr = this; }
  void OnStart() override;

 private:
  void ShowStep(int stateNumber, bool show);
  static TutorialScript* Active();

  int _stateIndex = 0;
};

}  // namespace stickfall
