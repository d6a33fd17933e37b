#include "game/enemies/EnemyController.h"

namespace stickfall {

void EnemyController::OnCreate() {
  scr = this;
  EnemyWaveLink::Register(*this, *this);
}
void EnemyController::OnStart() {}
void EnemyController::OnUpdate() {}
void EnemyController::BossActiveSetting() {}
void EnemyController::StartMoving(bool m) {
  if (!_isGameEnding) _move = m;
}
void EnemyController::ChangeVerticalDirection(bool) {}
void EnemyController::DeadControl(bool, bool) {}
void EnemyController::MoveEnemies() {}
void EnemyController::EndGame() {}
void EnemyController::MoveBackEnemies() {}
sf::Routine EnemyController::StopCar() { co_return; }
int EnemyController::CurrentStickmanCount() const { return -1; }
glm::vec3 EnemyController::CurrentStickmanPosition(int) const { return glm::vec3(0); }

}  // namespace stickfall
