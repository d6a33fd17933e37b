// The flow's components as content files name them.
#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Material.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/ActionsScript.h"
#include "game/flow/ButtonClick.h"
#include "game/flow/ConnectionChecker.h"
#include "game/flow/DevPanel.h"
#include "game/flow/GameManager.h"
#include "game/flow/GetCurrentLevel.h"
#include "game/flow/LevelPrefabName.h"
#include "game/flow/LevelSpawnManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/PanelSafeArea.h"
#include "game/flow/PanelTypeHolder.h"
#include "game/flow/SettingsScript.h"
#include "game/flow/SoundSettingsPanel.h"
#include "game/flow/TutorialScript.h"
#include "game/framework/GameContent.h"

namespace sf {

using stickfall::PanelType;

// The text for each panel type. It stands ahead of the Reflect for PanelTypeHolder, whose field
// has this type, because an explicit specialization must be declared before anything instantiates
// it.
template <>
struct EnumNames<PanelType> {
  static constexpr std::pair<const char*, PanelType> values[] = {
      {"menu", PanelType::menu},   {"game", PanelType::game},         {"win", PanelType::win},
      {"lose", PanelType::lose},   {"level", PanelType::level},       {"coins", PanelType::coins},
      {"settings", PanelType::settings}, {"dev", PanelType::dev},    {"weapon", PanelType::weapon}};
};

template <>
void Reflect<stickfall::PanelTypeHolder>(Reflector<stickfall::PanelTypeHolder>& r) {
  // The string is the name content uses and the member pointer is the C++ side. The compiler does
  // not tie the two together, so renaming a member leaves existing content valid only while the
  // string stays as it is. The same holds for the other names given here.
  r.Field("panelType", &stickfall::PanelTypeHolder::panelType);
}

template <>
void Reflect<stickfall::PanelManager>(Reflector<stickfall::PanelManager>& r) {
  using P = stickfall::PanelManager;
  // No fields are listed for this type, only methods: content can bind to the panel switches but
  // has no data to set on the manager.
  r.Method("MenuPanel", &P::MenuPanel);
  r.Method("WeaponPanel", &P::WeaponPanel);
  r.Method("GamePanel", &P::GamePanel);
  r.Method("WinPanel", &P::WinPanel);
  r.Method("LosePanel", &P::LosePanel);
  r.Method("SettingsPanel", &P::SettingsPanel);
  r.Method("DevPanel", &P::DevPanel);
  r.Method("Back", &P::Back);
  r.Method("DisableAll", &P::DisableAll);
  r.Method("NextScene", &P::NextScene);
  r.Method("StartGame", &P::StartGame);
  // The cast picks the overload that takes a string; the address of an overloaded method has no
  // single type until one is chosen.
  r.Method("ReloadScene", static_cast<void (P::*)(const std::string&)>(&P::ReloadScene));
}

template <>
struct EnumNames<stickfall::GameManager::GameMode> {
  using M = stickfall::GameManager::GameMode;
  static constexpr std::pair<const char*, M> values[] = {
      {"mergeMode", M::mergeMode}, {"shootMode", M::shootMode}, {"endMode", M::endMode}};
};

template <>
void Reflect<stickfall::GameManager>(Reflector<stickfall::GameManager>& r) {
  // The manager's onStart, onPlay, onEnd, onWin and onLose are static, so they are not described
  // as fields of an object here. Content reacts to them through the lists of an ActionsScript
  // component instead.
  r.Field("bgColors", &stickfall::GameManager::bgColors);
  r.Field("monsterMaterials", &stickfall::GameManager::monsterMaterials);
  r.Method("ChangeGameMode", &stickfall::GameManager::ChangeGameMode);
}

template <>
void Reflect<stickfall::LevelSpawnManager>(Reflector<stickfall::LevelSpawnManager>& r) {
  using L = stickfall::LevelSpawnManager;
  // The check ties the number to the files on disk, so a count raised without adding its level
  // files is reported when the content is read, not when a player gets that far. The plus sign
  // turns the lambda into a plain function pointer, which works only while it captures nothing.
  r.Field("levelCount", &L::levelCount)
      .Range(1, L::kMaxLevelCount)
      .Check<int>(+[](const int& count, ContentReader& reader) {
        // The game asks for "Levels/Level 1" to "Levels/Level <levelCount>" as they come up.
        std::vector<int> missing;
        // The second condition caps the work: however large the count, at most kMaxLevelCount
        // files are looked up. A count of zero or less skips the loop and reports nothing here,
        // which leaves such values to the Range above.
        for (int number = 1; number <= count && number <= L::kMaxLevelCount; ++number) {
          const std::filesystem::path file = ContentFiles::FileOf(L::LevelPath(number));
          std::error_code error;
          // With an error code the lookup does not throw; a path that cannot be examined counts as
          // missing, just like an absent file or a directory.
          if (!std::filesystem::is_regular_file(file, error)) missing.push_back(number);
        }
        if (missing.empty()) return;
        // Names only the first gap and counts the rest. With a count of 10 and no files for 4, 7
        // and 9, the message gives the path of level 4 and adds "and 2 more levels".
        reader.Fail("expected a level file for every level from 1 to " + std::to_string(count) +
                    ", nothing is at \"" + L::LevelPath(missing[0]) + "\"" +
                    (missing.size() > 1 ? " (and " + std::to_string(missing.size() - 1) +
                                              " more levels)"
                                        : std::string()));
      });
  // Bounded by the constant kMaxLevelCount, not by the levelCount described above.
  r.Field("tutorialLevels", &L::tutorialLevels).Range(1, stickfall::LevelSpawnManager::kMaxLevelCount);
  r.Field("openThis", &L::openThis);
  // The condition refers to the other field by its content name, so it has to change together with
  // the string on the line above.
  r.Field("openThisLevel", &L::openThisLevel).HideUnless("openThis");
  r.Field("spawn", &L::spawn);
}

template <>
void Reflect<stickfall::ConnectionChecker>(Reflector<stickfall::ConnectionChecker>& r) {
  using C = stickfall::ConnectionChecker;
  r.Field("showInSeconds", &C::showInSeconds);
  r.Field("onConnection", &C::onConnection);
  r.Field("onNoConnection", &C::onNoConnection);
  // CheckConnection refreshes the cached result, while Connection and NoConnection only read it.
  // Content that calls one of those two by itself acts on the last poll, and before the first poll
  // that means not connected.
  r.Method("CheckConnection", &C::CheckConnection);
  r.Method("Connection", &C::Connection);
  r.Method("NoConnection", &C::NoConnection);
}

// Nothing to set or call: content can only place this component on an object.
template <>
void Reflect<stickfall::SettingsScript>(Reflector<stickfall::SettingsScript>&) {}

template <>
void Reflect<stickfall::ActionsScript>(Reflector<stickfall::ActionsScript>& r) {
  using A = stickfall::ActionsScript;
  // These are the component's own lists, which content fills. The relay ids stay out because they
  // are valid only for the running process.
  r.Field("onStart", &A::onStart);
  r.Field("onPlay", &A::onPlay);
  r.Field("onEnd", &A::onEnd);
  r.Field("onWin", &A::onWin);
  r.Field("onLose", &A::onLose);
}

template <>
void Reflect<stickfall::LevelPrefabName>(Reflector<stickfall::LevelPrefabName>& r) {
  r.Field("prefabName", &stickfall::LevelPrefabName::prefabName);
}

// A plain settings record, not a component, so it has no line in RegisterFlowContent. It comes
// before the Reflect for TutorialScript so that the specialization is known before that type's
// fields are described.
template <>
void Reflect<stickfall::TutorialScript::StateSettings>(
    Reflector<stickfall::TutorialScript::StateSettings>& r) {
  r.Field("name", &stickfall::TutorialScript::StateSettings::name);
  r.Field("stateList", &stickfall::TutorialScript::StateSettings::stateList);
  r.Field("handFrom", &stickfall::TutorialScript::StateSettings::handFrom);
  r.Field("handTo", &stickfall::TutorialScript::StateSettings::handTo);
}

template <>
void Reflect<stickfall::TutorialScript>(Reflector<stickfall::TutorialScript>& r) {
  using T = stickfall::TutorialScript;
  r.Field("stateSettings", &T::stateSettings);
  r.Field("mergePanel", &T::mergePanel);
  r.Field("buyButton", &T::buyButton);
  r.Field("tapToStart", &T::tapToStart);
  r.Field("tapToStartText", &T::tapToStartText);
  r.Field("mergePaneltapToStart", &T::mergePaneltapToStart);
  r.Field("hand", &T::hand);
  r.Method("MergePanelDeactive", &T::MergePanelDeactive);
}

template <>
void Reflect<stickfall::DevPanel>(Reflector<stickfall::DevPanel>& r) {
  r.Field("ipf", &stickfall::DevPanel::ipf);
  r.Field("message", &stickfall::DevPanel::message);
  r.Method("Call", &stickfall::DevPanel::Call);
  r.Method("ResetData", &stickfall::DevPanel::ResetData);
  // Unlike Call and ResetData, this one takes an argument, the win flag, so a binding has to
  // supply it.
  r.Method("EndLevel", &stickfall::DevPanel::EndLevel);
}

template <>
void Reflect<stickfall::SoundSettingsPanel>(Reflector<stickfall::SoundSettingsPanel>& r) {
  using S = stickfall::SoundSettingsPanel;
  r.Field("switchLabel", &S::switchLabel);
  r.Field("volumeLabel", &S::volumeLabel);
  r.Method("Toggle", &S::Toggle);
  r.Method("VolumeUp", &S::VolumeUp);
  r.Method("VolumeDown", &S::VolumeDown);
}

template <>
void Reflect<stickfall::ButtonClick>(Reflector<stickfall::ButtonClick>& r) {
  using B = stickfall::ButtonClick;
  // The rest scale is not a setting: it is read from the transform at the first press after
  // enabling.
  r.Field("singleClick", &B::singleClick);
  r.Field("callOnHold", &B::callOnHold);
  r.Field("onClick", &B::onClick);
}

template <>
void Reflect<stickfall::PanelSafeArea>(Reflector<stickfall::PanelSafeArea>&) {}

template <>
struct EnumNames<stickfall::GetCurrentLevel::TextType> {
  using T = stickfall::GetCurrentLevel::TextType;
  static constexpr std::pair<const char*, T> values[] = {
      {"level", T::level}, {"levelCompleted", T::levelCompleted}, {"levelFailed", T::levelFailed}};
};

template <>
void Reflect<stickfall::GetCurrentLevel>(Reflector<stickfall::GetCurrentLevel>& r) {
  r.Field("textType", &stickfall::GetCurrentLevel::textType);
}

}  // namespace sf

namespace stickfall {

// Connects each type name used in content with its C++ class. A new flow component needs a line
// here as well as its Reflect above. EventScript and AdScript are not in this list, so it gives
// content no name for them.
void RegisterFlowContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<PanelTypeHolder>("PanelTypeHolder");
  ContentTypes::RegisterComponent<PanelManager>("PanelManager");
  ContentTypes::RegisterComponent<GameManager>("GameManager");
  ContentTypes::RegisterComponent<LevelSpawnManager>("LevelSpawnManager");
  ContentTypes::RegisterComponent<ConnectionChecker>("ConnectionChecker");
  ContentTypes::RegisterComponent<SettingsScript>("SettingsScript");
  ContentTypes::RegisterComponent<ActionsScript>("ActionsScript");
  ContentTypes::RegisterComponent<LevelPrefabName>("LevelPrefabName");
  ContentTypes::RegisterComponent<TutorialScript>("TutorialScript");
  ContentTypes::RegisterComponent<DevPanel>("DevPanel");
  ContentTypes::RegisterComponent<ButtonClick>("ButtonClick");
  ContentTypes::RegisterComponent<PanelSafeArea>("PanelSafeArea");
  ContentTypes::RegisterComponent<GetCurrentLevel>("GetCurrentLevel");
  ContentTypes::RegisterComponent<SoundSettingsPanel>("SoundSettingsPanel");
}

}  // namespace stickfall
