#include "game/shooting/TargetManager.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "game/shooting/DeltaScript.h"
#include "game/shooting/PlayerController.h"

namespace stickfall {

namespace {
constexpr float kTurnRate = 12;  // share of the remaining turn closed per second
}

void TargetManager::OnCreate() {
  scr = this;
  tr = &transform();
}

void TargetManager::OnUpdate() {
  if (const PlayerController* player = PlayerController::scr.Get()) {
    tr->SetPosition(player->transform().position());
  }
  if (const DeltaScript* delta = DeltaScript::scr.Get()) {
    // Dragging up pitches the follower up, which is a turn against +x.
    rot_deltaX -= delta->deltaY * slipFactor;
    rot_deltaY += slipFactor * delta->deltaX;
  }
  // The roll is the quaternion's z component taken as degrees, not the rotation's z angle: it
  // stays near 0 while only pitch and yaw gather, and the follower has always turned this way.
  const glm::quat goal = sf::Math::Euler({rot_deltaX, rot_deltaY, tr->rotation().z});
  tr->SetRotation(sf::Math::Slerp(tr->rotation(), goal, engine().time.deltaTime() * kTurnRate));
}

}  // namespace stickfall
