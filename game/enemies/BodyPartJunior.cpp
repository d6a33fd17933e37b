#include "game/enemies/BodyPartJunior.h"

namespace stickfall {

void BodyPartJunior::Init() {}
void BodyPartJunior::DetectChild() {}
void BodyPartJunior::Dead() {}

}  // namespace stickfall
