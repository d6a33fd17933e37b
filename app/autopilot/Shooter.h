#pragma once

#include <glm/glm.hpp>

#include "app/autopilot/MonsterTarget.h"

namespace sf {
class Input;
class Random;
}  // namespace sf

namespace stickfall {

class Finger;
class GameView;
struct Skill;

// The shoot phase as a player plays it: the finger held down and dragged so that the aim marker
// sits on a live stickman of the monster nearest the avatar, found by its screen position. The marker
// moves a fraction of the finger's way, so the finger is steered by the marker's distance to the
// goal; a finger about to leave the screen or to touch one of the buttons the view says to keep
// off is lifted and put down again on the far side. It lets
// go now and then, and turns to another stickman when a while of fire brought no kill (the body or
// other stickmen may shade the one it aims at). It reads the aim, the avatar and the wave; it
// changes nothing but the pointer.
class Shooter {
 public:
  // A new level.
  void Reset();
  // One frame of play.
  void Step(sf::Input& input, Finger& finger, const Skill& skill, sf::Random& random,
            const glm::vec2& screen, const GameView& view);

 private:
  // The stickman nearest the marker on screen, or a random other one when `away` is set.
  void Pick(int count, const glm::vec2& marker, sf::Random& random, const Skill& skill, bool away);

  MonsterTarget _monster;
  int _target = -1;
  int _lastCount = -1;
  int _sinceKill = 0;
  int _sinceLook = 0;
  int _holdLeft = 0;
  int _restLeft = 0;
  glm::vec2 _goal{0};
  glm::vec2 _error{0};  // this target's lasting error
};

}  // namespace stickfall
