#include "game/enemies/Huggy.h"

namespace stickfall {

void Huggy::SeverBodyPart(BodyPart::PartType) {}
void Huggy::SetDeathThreshold() {}

}  // namespace stickfall
