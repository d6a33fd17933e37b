#pragma once

#include "game/enemies/BossManager.h"

namespace stickfall {

// The huggy: tall, with long arms; it limps on a severed leg, goes down at two severed parts
// and dies at four.
class Huggy : public BossManager {
 public:
  void SeverBodyPart(BodyPart::PartType partType) override;

 protected:
  void SetDeathThreshold() override;
};

}  // namespace stickfall
