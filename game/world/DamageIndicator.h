#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class ObjectTemplate;
}

namespace stickfall {

class DamageTextScript;

// The scene's floating numbers: count labels made at creation and shown in turn. A label still
// running when its turn comes again is restarted wherever it was.
class DamageIndicator : public sf::Component {
 public:
  enum class ColorType { White = 0, Red = 1, Orange = 2, Yellow = 3, Green = 4, Blue = 5, Purple = 6 };
  static constexpr int kColorTypeCount = 7;

  struct ColorClass {
    std::string n;  // the colour type's name, written back when the content is edited
    ColorType colorType = ColorType::White;
    glm::vec4 color{1, 1, 1, 1};
  };

  static inline sf::Ref<DamageIndicator> scr;

  int count = 10;  // at least 1
  sf::ObjectTemplate* prefText = nullptr;
  float speed = 1;  // curve time per second
  sf::AnimationCurve moveCurve;   // height of the text over curve time
  sf::AnimationCurve scaleCurve;  // uniform scale of the text over curve time
  std::vector<sf::Ref<DamageTextScript>> damageTexts;
  int index = 0;  // labels shown so far
  std::vector<ColorClass> colors;

  // position: a world point when the labels sit on a world-space canvas, else a screen point.
  // A colour missing from the table shows in white; a missing colour and an empty pool are each
  // logged once.
  void Show(const glm::vec3& position, std::string_view txt, ColorType color);

  static const char* ColorName(ColorType type);

  // The labels are made here, not before the first frame, so a show from another component's
  // first-frame step finds them ready.
  void OnCreate() override;
  void OnEdited() override;

 private:
  void MakeLabels();

  uint32_t _reportedColors = 0;
  bool _reportedEmpty = false;
};

}  // namespace stickfall
