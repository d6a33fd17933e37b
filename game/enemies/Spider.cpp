#include "game/enemies/Spider.h"

namespace stickfall {

// A spider has legs to spare: no part makes it limp, the second puts it down, the third kills it.
void Spider::SeverBodyPart(BodyPart::PartType partType) { ReactToSevered(partType, false, 3); }

void Spider::SetDeathThreshold() { SetSharedDeathThreshold(); }

}  // namespace stickfall
