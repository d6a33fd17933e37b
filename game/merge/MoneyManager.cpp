#include "game/merge/MoneyManager.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/services/SoundService.h"
#include "engine/ui/Text.h"
#include "game/framework/SA.h"
#include "game/world/DamageIndicator.h"

namespace stickfall {

void MoneyManager::GainMoney(int moneyCost, const glm::vec3& pos) {
  const int amount = moneyCost + SA::SaveData.incomeLevel * 2;
  SA::SaveData.coins += amount;
  sf::SoundService::Current().Play("Coins");
  SA::SaveCoins();
  ShowEarning(pos, amount);
  DisplayUpdate();
}

void MoneyManager::ShowEarning(const glm::vec3& pos, int amount) {
  DamageIndicator* numbers = DamageIndicator::scr.Get();
  if (numbers == nullptr) return;
  // Written into a buffer on the stack: a monster's death pays dozens of kills in one frame, and
  // a frame of play allocates nothing.
  char text[16] = {'+'};
  const auto written = std::to_chars(text + 1, text + sizeof text, amount);
  numbers->Show(pos, std::string_view(text, static_cast<size_t>(written.ptr - text)),
                DamageIndicator::ColorType::White);
}

void MoneyManager::DisplayUpdate() {
  if (coins) coins->text = std::to_string(SA::SaveData.coins);
}

}  // namespace stickfall
