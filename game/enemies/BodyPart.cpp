#include "game/enemies/BodyPart.h"

#include "game/enemies/BossManager.h"

namespace stickfall {

BossManager* BodyPart::bossManager() const { return _bossManager.Get(); }
void BodyPart::Init() {}
void BodyPart::DetectChild() {}
void BodyPart::Dead() {}

}  // namespace stickfall
