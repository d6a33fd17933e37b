#include "game/flow/ActionsScript.h"

#include "game/flow/GameManager.h"

namespace stickfall {

void ActionsScript::OnStart() {
  GameManager::onStart.Add(this, [this] { OnStartEvent(); });
  GameManager::onPlay.Add(this, [this] { OnPlay(); });
  GameManager::onEnd.Add(this, [this] { OnEnd(); });
  GameManager::onWin.Add(this, [this] { OnWin(); });
  GameManager::onLose.Add(this, [this] { OnLose(); });
}

}  // namespace stickfall
