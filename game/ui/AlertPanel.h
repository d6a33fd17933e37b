#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"

namespace sf {
class SceneObject;
class Text;
}  // namespace sf

namespace stickfall {

// The device's current alert as a modal panel over everything: its title, its message and up
// to three buttons with their labels. `panel` (a child holding a full-screen image that catches
// the pointer, so nothing behind it takes a press) is shown while an alert is current; buttons
// past the alert's own are hidden. A press on a button reports it to the device, which closes
// the alert and runs the button's handlers. The component itself stays on an always-active object.
class AlertPanel : public sf::Component {
 public:
  sf::Ref<sf::SceneObject> panel;
  sf::Ref<sf::Text> title;
  sf::Ref<sf::Text> message;
  std::vector<sf::Ref<sf::SceneObject>> buttons;
  std::vector<sf::Ref<sf::Text>> labels;  // one per button

  void OnStart() override { Refresh(); }
  void OnUpdate() override { Refresh(); }
  void Refresh();
};

// One of the alert panel's buttons: a click presses the alert's button of that index.
class AlertPanelButton : public sf::Component, public sf::IPointerClickHandler {
 public:
  int index = 0;
  void OnPointerClick(const sf::PointerEventData& data) override;
};

}  // namespace stickfall
