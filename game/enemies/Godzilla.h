#pragma once

#include "game/enemies/BossManager.h"

namespace stickfall {

// The godzilla: a tail and heavy legs; it limps on a severed leg, goes down at two severed parts
// and dies at four.
class Godzilla : public BossManager {
 public:
  void SeverBodyPart(BodyPart::PartType partType) override;

 protected:
  void SetDeathThreshold() override;
};

}  // namespace stickfall
