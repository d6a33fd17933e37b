#include "game/enemies/Spider.h"

#include "engine/core/Log.h"

namespace stickfall {

// A spider has legs to spare: no part makes it limp, the second puts it down, the third kills it.
void Spider::SeverBodyPart(BodyPart::PartType partType) {
  _bodyParts.push_back(partType);
  switch (_bodyParts.size()) {
    case 1:
      break;
    case 2:
      GoDown();
      break;
    case 3:
      Dead();
      break;
    default:
      sf::Log::Info("abartma");
      break;
  }
}

void Spider::SetDeathThreshold() {
  _deadThresold = static_cast<int>(static_cast<float>(_startHealth) * kDeathThresholdShare);
}

}  // namespace stickfall
