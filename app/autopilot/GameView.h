#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/flow/GameManager.h"
#include "game/merge/WeaponBtn.h"

namespace sf {
class RectTransform;
class SceneObject;
}  // namespace sf

namespace stickfall {

// A button of the interface as the autopilot sees it: shown or not, and where to tap it.
struct ViewButton {
  sf::Ref<sf::SceneObject> object;
  sf::Ref<sf::RectTransform> rect;

  // Switched on in the hierarchy and laid out to a real size.
  bool Shown() const;
  // The middle of its rectangle, in screen pixels.
  glm::vec2 Centre() const;
  // Shown, and `at` within `margin` pixels of its rectangle.
  bool Near(const glm::vec2& at, float margin) const;
};

// The buttons of the game scene the autopilot presses, found by their place in the interface once
// per scene (a level's win or loss reloads the scene), never by a search of the scene per frame.
class GameView {
 public:
  // Finds the buttons again when the game scene is new; true when it was.
  bool Refresh();
  bool ready() const { return static_cast<bool>(_game); }

  ViewButton start, tapToStart, buy, next, retry, weaponClose;
  sf::Ref<WeaponBtn> buyButton;  // its price

  // True where an aiming finger must not go: on the development build's win and lose buttons,
  // which stay shown during play near the top of the screen, under a tall monster. A press and
  // release there ends the level as those buttons do, as it would for a person aiming there.
  bool KeepOff(const glm::vec2& at, float margin) const;

 private:
  ViewButton _forceWin, _forceLose;
  sf::Ref<GameManager> _game;
};

}  // namespace stickfall
