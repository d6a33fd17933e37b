/*
 * Sets up a played level in which tests can build an enemy wave without loading the shipped
 * assets. The constructor resets the game's shared state, creates the manager, ground and player,
 * and builds two bare boss templates; MakeWave then assembles a wave from these, activates it and
 * runs one frame. Save data, run state and the data folder are global to the process, so the
 * destructor puts them back for the next test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/Godzilla.h"
#include "game/enemies/Huggy.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/Spider.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/flow/GameManager.h"
#include "game/framework/GameContent.h"
#include "game/framework/SA.h"
#include "game/shooting/PlayerController.h"
#include "game/world/InfinityEnviorement.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {

// A wave controller with everything it talks to, in a level being played: the avatar at the
// origin, a ground whose environment index a test sets, the game manager's six monster colours,
// bare boss templates (a root with the boss component) and the three large monsters.
class WaveFixture : public sf::test::EngineFixture {
 public:
  WaveFixture() {
    RegisterGameContent();
    // A win saves the record: into a folder of the test's own.
    static int runs = 0;
    // The process id separates runs going on at once, and the counter separates fixtures within
    // one process.
    dataFolder = std::filesystem::temp_directory_path() /
                 ("stickfall-wave-test-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    sf::DataFolder::SetOverride(dataFolder);
    SA::Hide::ResetRun();
    SA::SaveData = {};
    // Not 0, because the save's level 0 has a rule of its own: it starts only a single junior
    // boss.
    SA::SaveData.level = 2;
    SA::SetIsGame(true);
    for (int c = 0; c < 6; ++c) colors[c].name = "Colour " + std::to_string(c);
    red.name = "Red";
    blue.name = "Blue";
    templateMat.name = "Template";

    sf::SceneObject* managers = engine.CreateObject("Managers");
    auto* manager = managers->AddComponent<GameManager>();
    // The manager gets pointers to the fixture's own materials, so index c there is colors[c] and
    // a test can compare addresses.
    for (sf::Material& material : colors) manager->monsterMaterials.push_back(&material);
    ground = engine.CreateObject("Ground")->AddComponent<InfinityEnviorement>();
    ground->SetEnabled(false);  // no platforms: only its index and speed are read
    ground->moveSpeed = 2;
    player = engine.CreateObject("Player")->AddComponent<PlayerController>();

    junior = Template("Test/Junior", "JuniorBoss");
    // Written to the template's own component, before MakeWave hands the template to a wave.
    junior->root()->GetComponent<JuniorBoss>()->myColor = 4;
    junior->root()->GetComponent<JuniorBoss>()->aliveMaterial = &templateMat;
    big = Template("Test/Big", "BigBoss");
  }
  ~WaveFixture() {
    SA::SetIsGame(false);
    SA::Hide::ResetRun();
    SA::SaveData = {};
    StickmanRagdoll::explosionCentre = {};
    // The override is dropped before the folder is deleted, so the data folder setting does not go
    // on naming a removed path.
    sf::DataFolder::SetOverride({});
    std::filesystem::remove_all(dataFolder);
  }

  // Rounds to the nearest frame at 60 a second: 0.01 s is 0.6 of a frame and runs one. Plain
  // truncation could lose a frame when a product lands just under a whole number.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  sf::ObjectTemplate* Template(const std::string& path, const std::string& component) {
    std::vector<std::string> errors;
    sf::ContentReader reader(path, errors);
    // The name is what follows the first slash, "Junior" for "Test/Junior"; a path without a slash
    // is used whole.
    sf::Json root = {{"name", path.substr(path.find('/') + 1)}};
    if (!component.empty()) root["components"] = {{{"type", component}}};
    const sf::Json json = {{"kind", "template"}, {"root", root}};
    sf::ObjectTemplate* made = engine.resources.Store(path, sf::ObjectTemplate::Read(json, reader));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return made;
  }

  // The wave, its fields set by `setUp` before its creation, stepped into its first frame.
  EnemyController* MakeWave(int juniors, int bigs, EnemyController::Monster monster,
                        void (*setUp)(EnemyController&) = nullptr) {
    sf::SceneObject* object = engine.CreateObject("Wave");
    // Inactive until the fields, monsters and setUp are done, so that activation finds the
    // controller complete.
    object->SetActive(false);
    object->transform().SetPosition({0, 0, 30});
    wave = object->AddComponent<EnemyController>();
    wave->smallBossCount = juniors;
    wave->bigBossCount = bigs;
    wave->smallBossPref = junior;
    wave->bigBossPref = big;
    wave->bigBossType = monster;
    wave->redMat = &red;
    wave->blueMat = &blue;
    // The order matters: bigBossType picks its monster by position in bossList, with the spider at
    // 0 and the huggy at 1.
    const char* names[] = {"Spider", "Huggy", "Godzilla"};
    for (int n = 0; n < 3; ++n) {
      sf::SceneObject* large = engine.CreateObject(names[n], &object->transform());
      large->SetActive(false);
      if (n == 0) large->AddComponent<Spider>();
      if (n == 1) large->AddComponent<Huggy>();
      if (n == 2) large->AddComponent<Godzilla>();
      wave->bossList.push_back(large);
    }
    // Runs after the defaults, so it can override any of them. As a plain function pointer it
    // takes only lambdas without captures.
    if (setUp != nullptr) setUp(*wave);
    object->SetActive(true);
    Frames(1);
    return wave;
  }

  // Relative to the parent, so the wave's own offset of 30 along z does not enter for a boss
  // placed under it.
  static glm::vec3 Place(const JuniorBoss* boss) { return boss->transform().localPosition(); }

  std::filesystem::path dataFolder;
  sf::Material colors[6];
  sf::Material red, blue, templateMat;
  InfinityEnviorement* ground = nullptr;
  PlayerController* player = nullptr;
  sf::ObjectTemplate* junior = nullptr;
  sf::ObjectTemplate* big = nullptr;
  // Null until MakeWave is called, then the wave made last.
  EnemyController* wave = nullptr;
};

}  // namespace stickfall::test
