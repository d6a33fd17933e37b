#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stickfall {

// Hands the game manager's five game-wide lists on to lists bound in content, so a scene object
// can react to the level's start, play and end without code of its own.
//
// The relays are added with this component as their owner, so a list that runs after the
// component is gone skips them; they are also taken off the lists when the component goes. The
// game manager's lists outlive every level, and a list drops a dead owner's handler only when it
// runs: the lists that never run (onEnd, onWin and onLose are not raised today) would otherwise
// keep every level's relays, five for each level's script.
class ActionsScript : public sf::Component {
 public:
  sf::Event<> onStart;
  sf::Event<> onPlay;
  sf::Event<> onEnd;
  sf::Event<> onWin;
  sf::Event<> onLose;

  void OnStart() override;
  void OnDestroy() override;

  void OnStartEvent() { onStart.Invoke(); }
  void OnPlay() { onPlay.Invoke(); }
  void OnEnd() { onEnd.Invoke(); }
  void OnWin() { onWin.Invoke(); }
  void OnLose() { onLose.Invoke(); }

 private:
  sf::SubscriptionId _relays[5] = {};  // 0: not added
};

}  // namespace stickfall
