#include "game/flow/PanelSafeArea.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Screen.h"
#include "engine/ui/RectTransform.h"

namespace stickfall {

void PanelSafeArea::OnUpdate() {
  Refresh();
  SetEnabled(false);
}

void PanelSafeArea::Refresh() {
  Panel = GetComponent<sf::RectTransform>();
  sf::RectTransform* panel = Panel.Get();
  if (panel == nullptr) return;
  panel->offsetMin = {0, 0};
  panel->offsetMax = {0, 0};
  gameObject().name = "pan_safeArea";

  const sf::Screen& screen = sf::Screen::Of(engine());
  const sf::Rect& safeArea = screen.safeArea();
  if (safeArea == LastSafeArea) return;
  LastSafeArea = safeArea;
  const glm::vec2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  panel->anchorMin = safeArea.min() / size;
  panel->anchorMax = safeArea.max() / size;
}

}  // namespace stickfall
