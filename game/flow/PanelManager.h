#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/PanelType.h"

namespace stickfall {

class PanelTypeHolder;

// Switches the game scene's panels as the level moves from the menu to shooting and to its
// result, and holds the operations the interface's buttons are bound to.
class PanelManager : public sf::Component {
 public:
  static inline sf::Ref<PanelManager> manager;
  std::vector<sf::Ref<PanelTypeHolder>> allPanels;

  // Shows or hides the first panel of the type in hierarchy order.
  void Activate(PanelType panelType, bool activate);
  void DisableAll();
  void MenuPanel();
  void WeaponPanel();
  void GamePanel();
  void WinPanel();
  void LosePanel();
  void SettingsPanel();
  void DevPanel();
  void NextScene();
  void StartGame();
  void ReloadScene(const std::string& text);
  void ReloadScene(bool inter);
  // The phone's back gesture (Escape in the window): closes the settings or development panel
  // when one is open, asks the run to end on the menu, and does nothing elsewhere (a level being
  // played or its result).
  void Back();
  bool Shown(PanelType panelType) const;

  void OnCreate() override { manager = this; }
  void OnStart() override;
  // Reads the back key.
  void OnUpdate() override;
};

}  // namespace stickfall
