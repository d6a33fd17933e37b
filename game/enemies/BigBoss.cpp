#include "game/enemies/BigBoss.h"

namespace stickfall {

void BigBoss::OnCreate() {}
void BigBoss::OnStart() {}
void BigBoss::Init() {}
void BigBoss::StartBoss(bool) {}
void BigBoss::OpenStickman(sf::SceneObject&) {}
void BigBoss::ClosedStickman() {}
void BigBoss::SeverBodyPart(BodyPart::PartType) {}
void BigBoss::SpawnStickman(int) {}
sf::Routine BigBoss::MoveUp() { co_return; }
void BigBoss::Dead() {}

}  // namespace stickfall
