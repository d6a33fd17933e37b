#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/render/Material.h"
#include "game/flow/ActionsScript.h"
#include "game/flow/ConnectionChecker.h"
#include "game/framework/GameContent.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// A run that has reached the game scene (built in code) with a fresh record.
class GameFlow : public ::testing::Test, public GameFixture {
 protected:
  GameFlow() {
    Boot();
    Seconds(1);
  }
  void Haptic() { SA::PlayHaptic(SA::HapticTypes::LightImpact); }
};

TEST_F(GameFlow, TheHapticGateLetsOnePulseThroughPerTenthOfASecondOfGameTime) {
  ASSERT_TRUE(GameManager::canPlayHaptic);
  Haptic();
  Frames(3);  // 0.05 s
  Haptic();   // dropped, not queued
  EXPECT_EQ(device.haptics.size(), 1u);
  Frames(3);  // 0.1 s after the first
  Haptic();
  EXPECT_EQ(device.haptics.size(), 2u);

  engine.time.timeScale = 0;
  Seconds(1);
  Haptic();
  EXPECT_EQ(device.haptics.size(), 2u);  // paused game time never reopens the gate
  engine.time.timeScale = 1;
  Frames(6);
  Haptic();
  EXPECT_EQ(device.haptics.size(), 3u);

  // A request for no pulse still closes the gate for its tenth of a second.
  Frames(6);
  SA::PlayHaptic(SA::HapticTypes::None);
  EXPECT_FALSE(GameManager::canPlayHaptic);
  Haptic();
  EXPECT_EQ(device.haptics.size(), 3u);
  Frames(6);
  Haptic();
  EXPECT_EQ(device.haptics.size(), 4u);
}

TEST_F(GameFlow, StartingShootsAndEveryStartIsCounted) {
  int plays = 0;
  GameManager::onPlay.Add([&] { ++plays; });
  PanelManager::manager->StartGame();
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(GameManager::instance->gameMode, GameManager::GameMode::shootMode);
  EXPECT_EQ(GameManager::LevelStartParameters()[2],
            (std::pair<std::string, sf::AnalyticsValue>{"level_count", int64_t{1}}));

  // Lose, reload, start the same level again: the start count grows, the level stays.
  SA::EndGame(false, 0, false, true);
  PanelManager::manager->ReloadScene(std::string());
  Seconds(1);
  EXPECT_EQ(GameManager::instance->gameMode, GameManager::GameMode::mergeMode);
  PanelManager::manager->StartGame();
  const sf::AnalyticsParameters parameters = GameManager::LevelStartParameters();
  EXPECT_EQ(std::get<int64_t>(parameters[0].second), 1);  // level_number
  EXPECT_EQ(std::get<int64_t>(parameters[2].second), 2);  // level_count
}

TEST_F(GameFlow, RelaysOfAnUnloadedSceneAreNeverCalled) {
  sf::SceneObject* object = engine.CreateObject("Relays");
  auto* relays = object->AddComponent<ActionsScript>();
  int plays = 0;
  relays->onPlay.Add([&] { ++plays; });
  Frames(1);  // the relays are added before the component's first frame
  GameManager::onPlay.Invoke();
  EXPECT_EQ(plays, 1);

  const size_t before = GameManager::onPlay.Count();
  SA::ReloadScene(1);
  Seconds(1);
  // The game manager's lists outlive the scene; the old relay is skipped, not called.
  GameManager::onPlay.Invoke();
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(GameManager::onPlay.Count(), before - 1);
}

// Both lookup tables are set in content: the colours per item type and the monster materials.
TEST_F(GameFlow, TheLookupTablesComeFromContent) {
  RegisterGameContent();
  sf::Material* red = engine.resources.Store("Materials/Red", std::make_unique<sf::Material>());
  std::vector<std::string> errors;
  sf::ContentReader reader("Managers", errors);
  const sf::Json json = sf::Json::parse(R"({"kind": "template", "root": {"name": "Managers",
      "components": [{"type": "GameManager", "fields": {
        "bgColors": [[1, 0, 0, 1]], "monsterMaterials": ["Materials/Red", "Materials/Red"]}}]}})");
  std::unique_ptr<sf::ObjectTemplate> managers = sf::ObjectTemplate::Read(json, reader);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  ASSERT_NE(managers, nullptr);
  const auto* manager = managers->Instantiate()->GetComponent<GameManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->bgColors, (std::vector<sf::Color>{{1, 0, 0, 1}}));
  EXPECT_EQ(manager->monsterMaterials, (std::vector<sf::Material*>{red, red}));
}

// The editor entry points of the game manager and the connection watch, bound from content; a
// game mode is named, and a name the game has no mode for is refused when the content is read.
TEST_F(GameFlow, ContentBindsTheGameModeByNameAndTheConnectionChecks) {
  RegisterGameContent();
  const auto read = [](const std::string& mode, std::vector<std::string>& errors) {
    sf::ContentReader reader("Switch", errors);
    return sf::ObjectTemplate::Read(sf::Json::parse(R"({"kind": "template", "root": {"name": "Switch",
        "components": [{"type": "GameManager"}, {"type": "ConnectionChecker"},
          {"type": "ActionsScript", "fields": {"onWin": [
            {"target": ".", "method": "ConnectionChecker.CheckConnection"},
            {"target": ".", "method": "ConnectionChecker.Connection"},
            {"target": ".", "method": "ConnectionChecker.NoConnection"},
            {"target": ".", "method": "GameManager.ChangeGameMode", "argument": ")" + mode + R"("}]}}]}})"),
        reader);
  };
  std::vector<std::string> errors;
  std::unique_ptr<sf::ObjectTemplate> made = read("endMode", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  sf::SceneObject* copy = made->Instantiate();
  auto* checker = copy->GetComponent<ConnectionChecker>();
  std::vector<std::string> heard;
  checker->onConnection.Add([&] { heard.push_back("connection"); });
  checker->onNoConnection.Add([&] { heard.push_back("no connection"); });
  device.reachable = false;
  copy->GetComponent<ActionsScript>()->onWin.Invoke();
  EXPECT_EQ(copy->GetComponent<GameManager>()->gameMode, GameManager::GameMode::endMode);
  EXPECT_FALSE(checker->connection());
  EXPECT_EQ(heard, std::vector<std::string>{"no connection"});

  read("bossMode", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Switch: /root/components/2/fields/onWin/3/argument: expected one of "
                       "\"mergeMode\" \"shootMode\" \"endMode\", got the text \"bossMode\"");
}

}  // namespace
}  // namespace stickfall::test
