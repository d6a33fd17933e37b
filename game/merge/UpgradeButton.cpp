/*
 * Sells a type1 piece at a price that follows the button's level. Upgrade checks coins and space,
 * charges, raises the level, reprices and then adds the piece.
 */
#include "game/merge/UpgradeButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/flow/TutorialScript.h"
#include "game/framework/SA.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MoneyManager.h"

namespace stickfall {

void UpgradeButton::OnStart() {
  GetData();
  CalculatePrice();
  TextsUpdate();
}

void UpgradeButton::CalculatePrice() {
  // Priced for the next level, so level 0 reads the curve at 1; the fraction is dropped, 12.9
  // costing 12.
  _price = static_cast<int>(priceCurve.Evaluate(static_cast<float>(_upgradeLevel + 1)));
}

void UpgradeButton::TextsUpdate() {
  if (_priceText) _priceText->text = std::to_string(_price);
}

void UpgradeButton::Upgrade() {
  int32_t& coins = SA::SaveData.coins;
  if (coins < _price) {
    sf::Log::Info("Not enough money");
    return;
  }
  // The board is asked first: a full board (or none) takes no coins, price or tutorial step.
  MergeManager* board = MergeManager::scr.Get();
  if (board == nullptr || !board->HasEmptyCell()) {
    if (board != nullptr) board->ReportFull();
    return;
  }
  coins -= _price;
  SA::Save();
  if (MoneyManager* money = MoneyManager::scr.Get()) money->DisplayUpdate();
  ++_upgradeLevel;
  SetData();
  CalculatePrice();
  TextsUpdate();
  // HasEmptyCell was checked above, and nothing in between places a piece.
  board->AddObject();
  TutorialScript::PieceBought();
}

}  // namespace stickfall
