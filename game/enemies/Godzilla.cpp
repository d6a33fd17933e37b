/*
 * Overrides both hooks with empty bodies, so calling either does nothing.
 */
#include "game/enemies/Godzilla.h"

namespace stickfall {

void Godzilla::SeverBodyPart(BodyPart::PartType) {}
void Godzilla::SetDeathThreshold() {}

}  // namespace stickfall
