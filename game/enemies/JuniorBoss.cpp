#include "game/enemies/JuniorBoss.h"

namespace stickfall {

void JuniorBoss::OnCreate() {}
void JuniorBoss::OnStart() {}
void JuniorBoss::OnUpdate() {}
void JuniorBoss::Init() {}
void JuniorBoss::StartBoss(bool) {}
void JuniorBoss::StartBoss(float, bool) {}
void JuniorBoss::OpenStickman(sf::SceneObject&) {}
void JuniorBoss::ClosedStickman() {}
void JuniorBoss::SeverBodyPart(BodyPart::PartType) {}
void JuniorBoss::SpawnStickman(int) {}
void JuniorBoss::SpawnStickman(int, bool) {}
sf::Routine JuniorBoss::MoveUp() { co_return; }
void JuniorBoss::Dead() {}

}  // namespace stickfall
