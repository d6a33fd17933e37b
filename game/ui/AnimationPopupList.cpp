#include "game/ui/AnimationPopupList.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/framework/SA.h"

namespace stickfall {

void AnimationPopupList::OnEnable() {
  if (onlyAnimationList) {
    ActivateElementOld();
  } else {
    ActivateElement();
  }
}

void AnimationPopupList::OnDisable() {
  if (onlyAnimationList) {
    DisableAllChildrenOld();
    currentIndex = 0;
  } else {
    DisableAllChildren();
  }
}

bool AnimationPopupList::HasGroup() const {
  return currentIndex >= 0 && currentIndex < static_cast<int>(parentList.childList.size());
}

void AnimationPopupList::Show(const ChildList& group) {
  for (const sf::Ref<sf::SceneObject>& object : group.child) {
    if (!object) {
      sf::Log::Warning("SA: AnimationPopupList - Null GameObject");
      continue;
    }
    object->SetActive(true);
  }
}

void AnimationPopupList::ActivateElementOld() {
  if (!HasGroup()) return;
  Show(parentList.childList[static_cast<size_t>(currentIndex)]);
  ++currentIndex;
  // Later groups are shown by the marking step, which also remembers them as shown.
  StartRoutine(SA::Timer(kStepSeconds, [this] { ActivateElement(); }));
}

void AnimationPopupList::ActivateElement() {
  if (!HasGroup()) return;
  ChildList& group = parentList.childList[static_cast<size_t>(currentIndex)];
  group.activated = true;
  Show(group);
  if (group.isBreakPoint) {
    AddBreakPoint();
    sf::Log::Info("ret");
    return;
  }
  ++currentIndex;
  StartRoutine(SA::Timer(kStepSeconds, [this] { ActivateElement(); }));
}

void AnimationPopupList::DisableAllChildrenOld() {
  for (const ChildList& group : parentList.childList) {
    for (const sf::Ref<sf::SceneObject>& object : group.child) {
      if (object) object->SetActive(false);
    }
  }
}

void AnimationPopupList::DisableAllChildren() {
  for (const ChildList& group : parentList.childList) {
    if (group.activated) continue;
    for (const sf::Ref<sf::SceneObject>& object : group.child) {
      if (object) object->SetActive(false);
    }
  }
}

void AnimationPopupList::AddBreakPoint() { breakPoints.emplace_back(this); }

void AnimationPopupList::RemoveBreakPoint() {
  if (gameObject().activeInHierarchy()) ActivateElement();
}

void AnimationPopupList::RemoveLastBreakPoint() {
  // Lists of an unloaded scene can still be listed; they have nothing left to resume.
  while (!breakPoints.empty() && !breakPoints.back()) breakPoints.pop_back();
  if (breakPoints.empty()) return;
  AnimationPopupList* list = breakPoints.back().Get();
  ++list->currentIndex;
  list->RemoveBreakPoint();
  // The resumed list may have stopped at once at its next break point and listed itself again;
  // taking the last entry then still leaves it listed exactly once.
  breakPoints.pop_back();
}

}  // namespace stickfall
