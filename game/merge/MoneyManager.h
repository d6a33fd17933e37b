#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Text;
}

namespace stickfall {

// The coin display, and the earnings of the shoot phase: each kill credits its coins (plus two
// per income level) with a floating "+" number where it happened.
class MoneyManager : public sf::Component {
 public:
  static inline sf::Ref<MoneyManager> scr;

  sf::Ref<sf::Text> coins;

  void GainMoney(int moneyCost, const glm::vec3& pos);
  void DisplayUpdate();

  void OnCreate() override { scr = this; }
  void OnStart() override { DisplayUpdate(); }

 private:
  static void ShowEarning(const glm::vec3& pos, int amount);
};

}  // namespace stickfall
