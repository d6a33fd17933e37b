#include "game/enemies/Huggy.h"

namespace stickfall {

// A severed leg makes it limp on that side, the second severed part puts it down for good, and
// the fourth kills it; the third and any after the fourth change nothing.
void Huggy::SeverBodyPart(BodyPart::PartType partType) { ReactToSevered(partType, true, 4); }

void Huggy::SetDeathThreshold() { SetSharedDeathThreshold(); }

}  // namespace stickfall
