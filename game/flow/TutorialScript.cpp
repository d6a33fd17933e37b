#include "game/flow/TutorialScript.h"

#include "engine/core/SceneObject.h"
#include "game/framework/SA.h"

namespace stickfall {
namespace {

void SetActive(const sf::Ref<sf::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void TutorialScript::OnStart() {
  isTutorialLevel = SA::SaveData.level == 1;
  MergePanelDeactive();
  if (isTutorialLevel) {
    SetActive(mergePaneltapToStart, false);
    ChangeState(0, false);
  }
}

void TutorialScript::MergePanelDeactive() {
  if (SA::SaveData.level != 0) return;
  SetActive(mergePanel, false);
  SetActive(buyButton, false);
  SetActive(tapToStart, true);
  SetActive(tapToStartText, true);
}

void TutorialScript::ShowStep(int stateNumber, bool show) {
  if (stateNumber < 0 || stateNumber >= static_cast<int>(stateSettings.size())) return;
  for (const sf::Ref<sf::SceneObject>& object : stateSettings[static_cast<size_t>(stateNumber)].stateList) {
    SetActive(object, show);
  }
}

void TutorialScript::ChangeState(int stateNumber, bool close) {
  if (close) {
    ShowStep(stateNumber, true);
    return;
  }
  if (stateNumber > 0) ShowStep(stateNumber - 1, false);
  ShowStep(stateNumber, true);
  ++_stateIndex;
}

TutorialScript* TutorialScript::Active() {
  TutorialScript* tutorial = scr.Get();
  return tutorial != nullptr && tutorial->isTutorialLevel ? tutorial : nullptr;
}

void TutorialScript::PieceBought() {
  TutorialScript* tutorial = Active();
  if (tutorial == nullptr) return;
  // Only the first two purchases are steps; later ones leave the tutorial where it is.
  if (tutorial->_stateIndex == 1) {
    tutorial->ChangeState(1, false);
  } else if (tutorial->_stateIndex == 2) {
    tutorial->ChangeState(2, false);
  }
}

void TutorialScript::PiecesMerged() {
  if (TutorialScript* tutorial = Active()) tutorial->ChangeState(3, false);
}

void TutorialScript::WeaponCellFilled() {
  if (TutorialScript* tutorial = Active()) tutorial->ChangeState(4, false);
}

}  // namespace stickfall
