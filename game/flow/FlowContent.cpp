// The flow's components as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "game/flow/ConnectionChecker.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSpawnManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/PanelTypeHolder.h"
#include "game/flow/SettingsScript.h"
#include "game/framework/GameContent.h"

namespace sf {

using stickfall::PanelType;

template <>
struct EnumNames<PanelType> {
  static constexpr std::pair<const char*, PanelType> values[] = {
      {"menu", PanelType::menu},   {"game", PanelType::game},         {"win", PanelType::win},
      {"lose", PanelType::lose},   {"level", PanelType::level},       {"coins", PanelType::coins},
      {"settings", PanelType::settings}, {"dev", PanelType::dev},    {"weapon", PanelType::weapon}};
};

template <>
void Reflect<stickfall::PanelTypeHolder>(Reflector<stickfall::PanelTypeHolder>& r) {
  r.Field("panelType", &stickfall::PanelTypeHolder::panelType);
}

template <>
void Reflect<stickfall::PanelManager>(Reflector<stickfall::PanelManager>& r) {
  using P = stickfall::PanelManager;
  r.Method("MenuPanel", &P::MenuPanel);
  r.Method("WeaponPanel", &P::WeaponPanel);
  r.Method("GamePanel", &P::GamePanel);
  r.Method("WinPanel", &P::WinPanel);
  r.Method("LosePanel", &P::LosePanel);
  r.Method("SettingsPanel", &P::SettingsPanel);
  r.Method("DevPanel", &P::DevPanel);
  r.Method("DisableAll", &P::DisableAll);
  r.Method("NextScene", &P::NextScene);
  r.Method("StartGame", &P::StartGame);
  r.Method("ReloadScene", static_cast<void (P::*)(const std::string&)>(&P::ReloadScene));
}

template <>
void Reflect<stickfall::GameManager>(Reflector<stickfall::GameManager>& r) {
  r.Field("bgColors", &stickfall::GameManager::bgColors);
}

template <>
void Reflect<stickfall::LevelSpawnManager>(Reflector<stickfall::LevelSpawnManager>& r) {
  using L = stickfall::LevelSpawnManager;
  r.Field("levelCount", &L::levelCount);
  r.Field("tutorialLevels", &L::tutorialLevels);
  r.Field("openThis", &L::openThis);
  r.Field("openThisLevel", &L::openThisLevel).HideUnless("openThis");
  r.Field("spawn", &L::spawn);
}

template <>
void Reflect<stickfall::ConnectionChecker>(Reflector<stickfall::ConnectionChecker>& r) {
  using C = stickfall::ConnectionChecker;
  r.Field("showInSeconds", &C::showInSeconds);
  r.Field("onConnection", &C::onConnection);
  r.Field("onNoConnection", &C::onNoConnection);
}

template <>
void Reflect<stickfall::SettingsScript>(Reflector<stickfall::SettingsScript>&) {}

}  // namespace sf

namespace stickfall {

void RegisterFlowContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<PanelTypeHolder>("PanelTypeHolder");
  ContentTypes::RegisterComponent<PanelManager>("PanelManager");
  ContentTypes::RegisterComponent<GameManager>("GameManager");
  ContentTypes::RegisterComponent<LevelSpawnManager>("LevelSpawnManager");
  ContentTypes::RegisterComponent<ConnectionChecker>("ConnectionChecker");
  ContentTypes::RegisterComponent<SettingsScript>("SettingsScript");
}

}  // namespace stickfall
