#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/ScreenRect.h"

namespace sf {
class RectTransform;
}

namespace stickfall {

// Fits a panel's rectangle to the screen's safe area (clear of notches and home bars), by its
// anchors. Applied at creation, before its first frame and in its first frame, after which it
// switches itself off; again whenever its values are edited.
class PanelSafeArea : public sf::Component {
 public:
  sf::Ref<sf::RectTransform> Panel;
  sf::Rect LastSafeArea;

  void Refresh();

  void OnCreate() override { Refresh(); }
  void OnStart() override { Refresh(); }
  void OnUpdate() override;
  void OnEdited() override { Refresh(); }
};

}  // namespace stickfall
