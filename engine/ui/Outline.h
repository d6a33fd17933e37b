#pragma once

#include "engine/ui/TextEffect.h"

namespace sf {

// Four copies, offset by (±x, ±y) of effectDistance, which reads as an outline.
class Outline : public TextEffect {};

}  // namespace sf
