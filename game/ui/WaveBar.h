#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class RectTransform;
class Text;
}  // namespace sf

namespace stickfall {

// The bar of monsters left in the wave, shown while shooting: the fill's right anchor follows
// the share of the wave's bosses (or its large monster) still standing, and the label counts
// them. Without a wave in the scene the bar is full and the label empty.
class WaveBar : public sf::Component {
 public:
  sf::Ref<sf::RectTransform> fill;
  sf::Ref<sf::Text> label;

  // Monsters of the wave still to beat, and the wave's whole count.
  static void Count(int& left, int& total);

  void OnUpdate() override;

 private:
  int _shownLeft = -1;
};

}  // namespace stickfall
