#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class SceneObject;
}

namespace stickfall {

// Shows groups of objects one after another, 0.125 real seconds apart, when its object is
// enabled. In the plain mode it starts from the first group on every enabling and hides all of
// them when disabled. In the break-point mode it stops after a group marked as a break point
// (until RemoveLastBreakPoint lets the most recent stopped list go on), keeps its place across
// disabling, and groups it has shown stay shown.
class AnimationPopupList : public sf::Component {
 public:
  static constexpr float kStepSeconds = 0.125f;

  struct ChildList {
    std::vector<sf::Ref<sf::SceneObject>> child;
    bool isBreakPoint = false;
    bool activated = false;  // shown by a break-point-mode step; never cleared
  };
  struct Parent {
    std::vector<ChildList> childList;
  };

  // The lists stopped at a break point, most recent last; shared by every list.
  static inline std::vector<sf::Ref<AnimationPopupList>> breakPoints;

  bool onlyAnimationList = true;
  Parent parentList;

  void AddBreakPoint();
  void RemoveBreakPoint();
  static void RemoveLastBreakPoint();

  void ActivateElementOld();
  void ActivateElement();
  void DisableAllChildrenOld();
  void DisableAllChildren();

  int index() const { return currentIndex; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Shows one group's objects; a missing one is reported and the others still shown.
  static void Show(const ChildList& group);
  bool HasGroup() const;

  int currentIndex = 0;
};

}  // namespace stickfall
