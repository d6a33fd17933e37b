/*
 * Grants a free reward synchronously, then empties the shared listener list.
 */
#include "game/flow/AdScript.h"

namespace stickfall {

void AdScript::StartReward(const std::string& placement) {
  (void)placement;
  if (!free) return;
  onReward.Invoke(true);
  onReward.Clear();
}

}  // namespace stickfall
