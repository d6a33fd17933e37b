/*
 * Relays GameManager's static lists to this component's own: OnStart subscribes and keeps the ids,
 * OnDestroy uses them to unsubscribe.
 */
#include "game/flow/ActionsScript.h"

#include "game/flow/GameManager.h"

namespace stickfall {

void ActionsScript::OnStart() {
  // Relays to OnStartEvent, because OnStart is the component's own start callback.
  _relays[0] = GameManager::onStart.Add(this, [this] { OnStartEvent(); });
  _relays[1] = GameManager::onPlay.Add(this, [this] { OnPlay(); });
  _relays[2] = GameManager::onEnd.Add(this, [this] { OnEnd(); });
  _relays[3] = GameManager::onWin.Add(this, [this] { OnWin(); });
  _relays[4] = GameManager::onLose.Add(this, [this] { OnLose(); });
}

void ActionsScript::OnDestroy() {
  // One id speaks for all five, since OnStart sets them together.
  if (_relays[0] == 0) return;  // never started
  GameManager::onStart.Remove(_relays[0]);
  GameManager::onPlay.Remove(_relays[1]);
  GameManager::onEnd.Remove(_relays[2]);
  GameManager::onWin.Remove(_relays[3]);
  GameManager::onLose.Remove(_relays[4]);
}

}  // namespace stickfall
