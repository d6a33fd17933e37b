#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/RecordingSink.h"
#include "engine/services/TestDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/EventScript.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSpawnManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/PanelTypeHolder.h"
#include "game/flow/SettingsScript.h"
#include "game/framework/FadeScript.h"
#include "game/framework/Initialize.h"
#include "game/framework/LoadBlackImage.h"
#include "game/framework/LoadFillBar.h"
#include "game/framework/LoadScript.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"
#include "game/ui/TextSettingsData.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {

// A whole run of the game in one process: a fresh engine, an empty data folder of its own, a
// device and an analytics sink that record, the framework's run state forgotten, and the two
// scenes built in code the way the content builds them.
class GameFixture : public sf::test::EngineFixture {
 public:
  GameFixture() {
    static int runs = 0;
    dataFolder = std::filesystem::temp_directory_path() /
                 ("stickfall-game-test-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    std::filesystem::remove_all(dataFolder);
    sf::DataFolder::SetOverride(dataFolder);
    sf::DeviceServices::Install(&device);
    ResetRunState();
    // Default settings unless a test asks for others: the shipped file is for ContentBoot.
    UseSettings();
  }
  ~GameFixture() {
    ResetRunState();
    sf::DeviceServices::Install(nullptr);
    sf::DataFolder::SetOverride({});
    std::filesystem::remove_all(dataFolder);
  }

  static void ResetRunState() {
    SA::Hide::ResetRun();
    LoadScript::ResetRun();
    SettingsScript::ResetRun();
    EventScript::eventScript = nullptr;
    EventScript::debug = true;
    GameManager::canPlayHaptic = false;
    GameManager::onStart.Clear();
    GameManager::onPlay.Clear();
  }

  // Settings for this run, in place of the shipped "SettingsData" file.
  SettingsData& UseSettings() {
    return *engine.resources.Store("SettingsData", std::make_unique<SettingsData>());
  }

  // The object of the active scene at `path` ("Canvas/Menu/Start"); a failure of the test when
  // there is none.
  sf::SceneObject* Find(const std::string& path) {
    for (const auto& object : engine.objects()) {
      if (object->HierarchyPath() == path && &object->scene() == &engine.scenes.activeScene()) {
        return object.get();
      }
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }

  // Where a finger taps an interface element: the centre of its rectangle on screen, with the
  // interface laid out as it is drawn.
  glm::vec2 ScreenCentre(const sf::SceneObject& element) {
    sf::Canvas::LayoutAll();
    glm::vec3 corners[4];
    element.GetComponent<sf::RectTransform>()->GetWorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }

  // An object made inactive, so fields can be set before its components' OnCreate.
  sf::SceneObject* Inactive(const std::string& name, sf::Transform* parent = nullptr) {
    sf::SceneObject* object = engine.CreateObject(name, parent);
    object->SetActive(false);
    return object;
  }

  sf::SceneObject* Canvas(const std::string& name) {
    sf::SceneObject* canvas = engine.CreateObject(name);
    canvas->AddComponent<sf::RectTransform>();
    canvas->AddComponent<sf::Canvas>();
    return canvas;
  }

  sf::SceneObject* FullScreenImage(const std::string& name, sf::SceneObject* canvas) {
    sf::SceneObject* object = Inactive(name, &canvas->transform());
    auto* rect = object->AddComponent<sf::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->offsetMin = rect->offsetMax = {0, 0};
    object->AddComponent<sf::Image>();
    return object;
  }

  void BuildBootScene() {
    engine.CreateObject("Initialize")->AddComponent<Initialize>();
    sf::SceneObject* canvas = Canvas("Load Canvas");
    sf::SceneObject* cover = FullScreenImage("Cover", canvas);
    cover->AddComponent<LoadBlackImage>();
    cover->SetActive(true);
    sf::SceneObject* bar = FullScreenImage("Fill", canvas);
    auto* fillImage = bar->GetComponent<sf::Image>();
    fillImage->type = sf::ImageType::Filled;
    bar->AddComponent<LoadFillBar>()->fillImage = fillImage;
    bar->SetActive(true);
    sf::SceneObject* fade = FullScreenImage("Fade", canvas);
    fade->AddComponent<FadeScript>();
    fade->SetActive(true);
  }

  void BuildGameScene() {
    sf::SceneObject* canvas = Canvas("Canvas");
    for (PanelType type : {PanelType::menu, PanelType::game, PanelType::win, PanelType::lose,
                           PanelType::level, PanelType::coins}) {
      sf::SceneObject* panel = engine.CreateObject(PanelTypeName(type), &canvas->transform());
      panel->AddComponent<sf::RectTransform>();
      panel->AddComponent<PanelTypeHolder>()->panelType = type;
    }
    canvas->AddComponent<PanelManager>();
    sf::SceneObject* managers = engine.CreateObject("Managers");
    managers->AddComponent<GameManager>();
    auto* levels = managers->AddComponent<LevelSpawnManager>();
    levels->levelCount = 3;
    levels->tutorialLevels = {1};
    sf::SceneObject* fade = FullScreenImage("Fade", canvas);
    fade->AddComponent<FadeScript>();
    fade->SetActive(true);
  }

  // Level templates 1 to 3: each an empty object named after its number.
  void StoreLevelTemplates() {
    for (int number = 1; number <= 3; ++number) {
      std::vector<std::string> errors;
      sf::ContentReader reader("Levels/Level " + std::to_string(number), errors);
      const sf::Json json = {{"kind", "template"},
                             {"root", {{"name", "Level " + std::to_string(number)}}}};
      engine.resources.Store("Levels/Level " + std::to_string(number),
                             sf::ObjectTemplate::Read(json, reader));
    }
  }

  void RegisterScenes() {
    StoreLevelTemplates();
    engine.scenes.Register(0, "Boot", [this](sf::Scene&) { BuildBootScene(); });
    engine.scenes.Register(1, "Game", [this](sf::Scene&) { BuildGameScene(); });
  }

  // Starts the run from a scene, as the executable does.
  void Boot(int buildIndex = 0) {
    RegisterScenes();
    engine.scenes.LoadScene(buildIndex);
    engine.Step(0);
  }

  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  int ActiveScene() { return engine.scenes.activeScene().buildIndex(); }
  bool PanelShown(PanelType type) {
    if (!PanelManager::manager) return false;
    for (const auto& holder : PanelManager::manager->allPanels) {
      if (holder && holder->panelType == type) return holder->gameObject().activeSelf();
    }
    return false;
  }

  std::filesystem::path dataFolder;
  sf::TestDevice device;
  sf::RecordingSink sink;
};

}  // namespace stickfall::test
