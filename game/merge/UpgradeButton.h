#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Text;
}

namespace stickfall {

// A priced button: the price of purchase n (from 1) is the curve's value at n, truncated; the
// label shows it. Its press is bound to Upgrade in the content.
class UpgradeButton : public sf::Component {
 public:
  // Set in the content.
  sf::AnimationCurve priceCurve;
  sf::Ref<sf::Text> _priceText;

  // One purchase: the price leaves the balance and a type1 piece goes onto the board. Too few
  // coins ("Not enough money") or a full board ("No empty cell") change nothing at all.
  void Upgrade();

  int upgradeLevel() const { return _upgradeLevel; }
  int price() const { return _price; }

  void OnStart() override;

 protected:
  virtual void GetData() = 0;
  virtual void SetData() = 0;
  virtual void SendInfo() = 0;
  void CalculatePrice();
  void TextsUpdate();

  int _upgradeLevel = 0;
  int _price = 0;
};

}  // namespace stickfall
