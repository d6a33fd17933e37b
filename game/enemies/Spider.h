#pragma once

#include "game/enemies/BossManager.h"

namespace stickfall {

// The spider: many legs, no limp; its third severed part kills it.
class Spider : public BossManager {
 public:
  void SeverBodyPart(BodyPart::PartType partType) override;

 protected:
  void SetDeathThreshold() override;
};

}  // namespace stickfall
