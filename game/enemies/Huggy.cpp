#include "game/enemies/Huggy.h"

#include "engine/core/Log.h"

namespace stickfall {

// A severed leg makes it limp on that side, the second severed part puts it down for good, and
// the fourth kills it; the third and any after the fourth change nothing.
void Huggy::SeverBodyPart(BodyPart::PartType partType) {
  _bodyParts.push_back(partType);
  switch (_bodyParts.size()) {
    case 1:
      if (partType == BodyPart::PartType::rightLeg) SetAnimatorBool("isInjuredRight", true);
      if (partType == BodyPart::PartType::leftLeg) SetAnimatorBool("isInjuredLeft", true);
      break;
    case 2:
      GoDown();
      break;
    case 4:
      Dead();
      break;
    default:
      sf::Log::Info("abartma");
      break;
  }
}

void Huggy::SetDeathThreshold() {
  _deadThresold = static_cast<int>(static_cast<float>(_startHealth) * kDeathThresholdShare);
}

}  // namespace stickfall
