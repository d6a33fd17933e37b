#include "game/enemies/Spider.h"

namespace stickfall {

void Spider::SeverBodyPart(BodyPart::PartType) {}
void Spider::SetDeathThreshold() {}

}  // namespace stickfall
