#include "game/flow/PanelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/services/SoundService.h"
#include "game/flow/AdScript.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelTypeHolder.h"
#include "game/framework/SA.h"

namespace stickfall {

const char* PanelTypeName(PanelType type) {
  static constexpr const char* names[] = {"menu",  "game",  "win",      "lose",  "level",
                                          "coins", "settings", "dev", "weapon"};
  const int index = static_cast<int>(type);
  return index >= 0 && index < 9 ? names[index] : "?";
}

void PanelManager::OnStart() {
  std::vector<PanelTypeHolder*> found;
  transform().root().gameObject().GetComponentsInChildren(found, true);
  allPanels.assign(found.begin(), found.end());
  DisableAll();
  MenuPanel();
}

void PanelManager::OnUpdate() {
  const sf::Input* input = engine().FindSystem<sf::Input>();
  if (input != nullptr && input->keyPressed(sf::Key::Escape)) Back();
}

bool PanelManager::Shown(PanelType panelType) const {
  for (const sf::Ref<PanelTypeHolder>& holder : allPanels) {
    if (holder && holder->panelType == panelType) return holder->gameObject().activeSelf();
  }
  return false;
}

void PanelManager::Back() {
  if (Shown(PanelType::settings) || Shown(PanelType::dev)) {
    MenuPanel();  // what their close buttons do
  } else if (Shown(PanelType::menu)) {
    engine().quitRequested = true;
  }
}

void PanelManager::Activate(PanelType panelType, bool activate) {
  for (const sf::Ref<PanelTypeHolder>& holder : allPanels) {
    if (holder && holder->panelType == panelType) {
      holder->gameObject().SetActive(activate);
      return;
    }
  }
  sf::Log::Warning(std::string("SA: Panel not found: ") + PanelTypeName(panelType));
}

void PanelManager::DisableAll() {
  for (const sf::Ref<PanelTypeHolder>& holder : allPanels) {
    if (holder) holder->gameObject().SetActive(false);
  }
}

void PanelManager::MenuPanel() {
  DisableAll();
  Activate(PanelType::menu, true);
  Activate(PanelType::level, true);
  Activate(PanelType::coins, true);
}

void PanelManager::WeaponPanel() { Activate(PanelType::weapon, true); }

void PanelManager::GamePanel() {
  Activate(PanelType::menu, false);
  Activate(PanelType::game, true);
}

void PanelManager::WinPanel() {
  Activate(PanelType::game, false);
  Activate(PanelType::level, false);
  Activate(PanelType::win, true);
  sf::SoundService::Current().Play("Win");
}

void PanelManager::LosePanel() {
  Activate(PanelType::game, false);
  Activate(PanelType::level, false);
  Activate(PanelType::lose, true);
  sf::SoundService::Current().Play("Lose");
}

void PanelManager::SettingsPanel() {
  DisableAll();
  Activate(PanelType::settings, true);
}

void PanelManager::DevPanel() {
  DisableAll();
  Activate(PanelType::dev, true);
}

void PanelManager::NextScene() { SA::ReloadScene(1); }

void PanelManager::StartGame() {
  SA::StartGame(true);
  GameManager::onPlay.Invoke();
  if (GameManager::instance) GameManager::instance->gameMode = GameManager::GameMode::shootMode;
}

void PanelManager::ReloadScene(const std::string& text) {
  (void)text;
  if (AdScript::adsActive) {
    // After an interstitial advertisement, once one is attached.
    AdScript::afterInter.Clear();
    AdScript::afterInter.Add(this, [this](bool inter) { ReloadScene(inter); });
    return;
  }
  SA::SetIsGame(false);
  SA::ReloadScene(1);
}

void PanelManager::ReloadScene(bool inter) {
  (void)inter;
  SA::SetIsGame(false);
  SA::ReloadScene(1);
}

}  // namespace stickfall
