#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"

namespace stickfall {

// A panel button: shrinks while pressed and springs back when released (in real time, so it
// also moves while the game is paused), raises onClick and asks for a light haptic tick.
class ButtonClick : public sf::Component,
                    public sf::IPointerDownHandler,
                    public sf::IPointerUpHandler,
                    public sf::IPointerClickHandler {
 public:
  static constexpr float kPressedScale = 0.875f;
  static constexpr float kScaleSpeed = 3.0f;  // scale units per real second

  bool singleClick = false;  // fires once in the component's life
  bool callOnHold = false;   // fires on the press instead of the click
  sf::Event<> onClick;

  void OnEnable() override { firstDown = false; }
  void OnStart() override { tr = &transform(); }
  void OnLateUpdate() override;
  void OnPointerDown(const sf::PointerEventData& data) override;
  void OnPointerUp(const sf::PointerEventData& data) override;
  void OnPointerClick(const sf::PointerEventData& data) override;

  bool animating() const { return startAnimate; }

 private:
  void Fire();

  bool _clickedOnce = false;
  bool startAnimate = false;
  bool animateUp = false;
  sf::Transform* tr = nullptr;
  glm::vec3 currentScale{1};  // the rest scale, taken at the first press after each enabling
  bool firstDown = false;
};

}  // namespace stickfall
