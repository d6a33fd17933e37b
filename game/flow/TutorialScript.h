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
    // Where the hand shows the step: it taps on handFrom, or drags from handFrom to handTo. An
    // interface element is pointed at its centre, a scene object where the camera sees it.
    sf::Ref<sf::SceneObject> handFrom;
    sf::Ref<sf::SceneObject> handTo;
  };

  // Seconds of one tap or drag of the hand, on real time.
  static constexpr float kHandCycle = 1.6f;
  // The step a merge opens: take the merged piece to the weapon cell.
  static constexpr int kAfterMergeStep = 3;

  static inline sf::Ref<TutorialScript> scr;

  std::vector<StateSettings> stateSettings;
  sf::Ref<sf::SceneObject> mergePanel;
  sf::Ref<sf::SceneObject> buyButton;
  sf::Ref<sf::SceneObject> tapToStart;
  sf::Ref<sf::SceneObject> tapToStartText;
  sf::Ref<sf::SceneObject> mergePaneltapToStart;
  // The hand that shows each step (its pivot at the fingertip); hidden when the shown step has
  // no place to point at.
  sf::Ref<sf::SceneObject> hand;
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
  // landedOn: the board cell the merged piece lies on. The step that follows drags that piece to
  // the weapon cell, and either of the two pieces may have been dropped on the other, so its hand
  // starts there rather than at the cell the content names.
  static void PiecesMerged(sf::SceneObject* landedOn = nullptr);
  static void WeaponCellFilled();

  void OnCreate() override { scr = this; }
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void ShowStep(int stateNumber, bool show);
  void MoveHand();
  static TutorialScript* Active();

  int _stateIndex = 0;
  int _shownStep = -1;  // the step last shown, whose hand moves
  sf::Ref<sf::SceneObject> _mergedOn;  // where the tutorial's merge landed
  float _handTime = 0;
};

}  // namespace stickfall
