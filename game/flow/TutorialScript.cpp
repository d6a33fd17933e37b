#include "game/flow/TutorialScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SA.h"

namespace stickfall {
namespace {

void SetActive(const sf::Ref<sf::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Where an object is on the screen: an element's centre, else where the camera sees it.
bool ScreenPoint(const sf::SceneObject* object, glm::vec2& point) {
  if (object == nullptr || !object->activeInHierarchy()) return false;
  if (const auto* rect = object->GetComponent<sf::RectTransform>()) {
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    point = glm::vec2(corners[0] + corners[2]) * 0.5f;
    return true;
  }
  const sf::Camera* camera = sf::Camera::main();
  if (camera == nullptr) return false;
  const glm::vec3 seen = camera->WorldToScreenPoint(object->transform().position());
  point = glm::vec2(seen);
  return seen.z > 0;
}

float Smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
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

void TutorialScript::OnLateUpdate() { MoveHand(); }

void TutorialScript::MoveHand() {
  sf::SceneObject* handObject = hand.Get();
  if (handObject == nullptr) return;
  // The step shown is the last one whose objects are visible.
  int step = -1;
  for (int i = static_cast<int>(stateSettings.size()) - 1; i >= 0 && step < 0; --i) {
    for (const sf::Ref<sf::SceneObject>& object : stateSettings[static_cast<size_t>(i)].stateList) {
      if (object && object->activeInHierarchy()) step = i;
    }
  }
  glm::vec2 from{0}, to{0};
  sf::SceneObject* fromObject =
      step >= 0 ? stateSettings[static_cast<size_t>(step)].handFrom.Get() : nullptr;
  if (step == kAfterMergeStep && _mergedOn) fromObject = _mergedOn.Get();
  const bool shown = isTutorialLevel && step >= 0 && ScreenPoint(fromObject, from);
  if (!shown) {
    if (handObject->activeSelf()) handObject->SetActive(false);
    _shownStep = -1;
    return;
  }
  if (step != _shownStep) {
    _shownStep = step;
    _handTime = 0;
  }
  if (!handObject->activeSelf()) handObject->SetActive(true);
  const bool drags = ScreenPoint(stateSettings[static_cast<size_t>(step)].handTo.Get(), to);
  _handTime += engine().time.unscaledDeltaTime();
  const float phase = std::fmod(_handTime, kHandCycle) / kHandCycle;
  glm::vec2 at = from;
  float press = 0;  // 0 lifted, 1 pressed
  if (drags) {
    // Press, carry, lift, and come back.
    press = Smooth(0.0f, 0.12f, phase) * (1.0f - Smooth(0.72f, 0.8f, phase));
    at = glm::mix(from, to, Smooth(0.15f, 0.7f, phase) * (1.0f - Smooth(0.85f, 1.0f, phase)));
  } else {
    press = std::pow(std::abs(std::sin(phase * 2.0f * 3.14159265f)), 4.0f);
  }
  sf::Transform& t = handObject->transform();
  // A lifted hand hovers a little below and right of the point, so it never hides the control.
  const float canvasScale = t.parent() != nullptr ? t.parent()->lossyScale().x : 1.0f;
  const glm::vec2 lift = glm::vec2(18, -28) * canvasScale * (1.0f - press);
  const glm::vec3 position = t.position();
  t.SetPosition(glm::vec3(at + lift, position.z));
  t.SetLocalScale(glm::vec3(1.0f - 0.12f * press));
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

void TutorialScript::PiecesMerged(sf::SceneObject* landedOn) {
  TutorialScript* tutorial = Active();
  if (tutorial == nullptr) return;
  tutorial->_mergedOn = landedOn;
  tutorial->ChangeState(kAfterMergeStep, false);
}

void TutorialScript::WeaponCellFilled() {
  if (TutorialScript* tutorial = Active()) tutorial->ChangeState(4, false);
}

}  // namespace stickfall
