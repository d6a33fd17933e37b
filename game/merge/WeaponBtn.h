#pragma once

#include "game/merge/UpgradeButton.h"

namespace stickfall {

// The buy button. Its purchase count is kept nowhere: every level starts again at the curve's
// first price.
class WeaponBtn : public UpgradeButton {
 protected:
  void GetData() override {}
  void SetData() override {}
  void SendInfo() override {}
};

}  // namespace stickfall
