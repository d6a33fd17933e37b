#include "game/enemies/StickmanEnemy.h"

namespace stickfall {

void StickmanEnemy::OnStart() {}
void StickmanEnemy::OnUpdate() {}
void StickmanEnemy::OnTriggerEnter(sf::Component&) {}
void StickmanEnemy::GetMoveData(sf::Transform*) {}
void StickmanEnemy::ChangeMaterial(sf::Material*) {}
void StickmanEnemy::PlaceMonster(JuniorStickmanHolder*) {}
void StickmanEnemy::Dead() {}
void StickmanEnemy::Movement() {}
void StickmanEnemy::Rotation() {}
void StickmanEnemy::LerpColor() {}
void StickmanEnemy::ChangeAnimState(AnimState) {}
void StickmanEnemy::TurnGrey() {}
sf::Routine StickmanEnemy::DelayClosed() { co_return; }

}  // namespace stickfall
