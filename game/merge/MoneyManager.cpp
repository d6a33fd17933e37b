#include "game/merge/MoneyManager.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/framework/SA.h"

namespace stickfall {

void MoneyManager::GainMoney(int moneyCost, const glm::vec3& pos) {
  const int amount = moneyCost + SA::SaveData.incomeLevel * 2;
  SA::SaveData.coins += amount;
  SA::Save();
  ShowEarning(pos, amount);
  DisplayUpdate();
}

void MoneyManager::ShowEarning(const glm::vec3&, int) {}

void MoneyManager::DisplayUpdate() {
  if (coins) coins->text = std::to_string(SA::SaveData.coins);
}

}  // namespace stickfall
