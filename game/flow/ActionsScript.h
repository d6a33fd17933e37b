#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stickfall {

// Hands the game manager's five game-wide lists on to lists bound in content, so a scene object
// can react to the level's start, play and end without code of its own.
//
// The relays are added with this component as their owner and never removed: the game manager's
// lists outlive the scene, and a list skips a handler whose owner is gone, so a relay of an
// unloaded scene is never called.
class ActionsScript : public sf::Component {
 public:
  sf::Event<> onStart;
  sf::Event<> onPlay;
  sf::Event<> onEnd;
  sf::Event<> onWin;
  sf::Event<> onLose;

  void OnStart() override;

  void OnStartEvent() { onStart.Invoke(); }
  void OnPlay() { onPlay.Invoke(); }
  void OnEnd() { onEnd.Invoke(); }
  void OnWin() { onWin.Invoke(); }
  void OnLose() { onLose.Invoke(); }
};

}  // namespace stickfall
