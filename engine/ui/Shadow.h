#pragma once

#include "engine/ui/TextEffect.h"

namespace sf {

// One copy, offset by effectDistance.
class Shadow : public TextEffect {};

}  // namespace sf
