#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class StartUp : public ::testing::Test, public GameFixture {};

struct Timeline {
  LoadingType type;
  LoadingStyle style;
  double notBefore;  // seconds after the boot scene was made
  double by;
};

// With the default fade of 0.375 s: the black cover ends its holds at 0.25 s (the start-up hold);
// the loading screen's bar is full about 0.1 + 1.26 s in; a background load must first reveal the
// boot scene (0.375 s) and load to 90 % before the bar starts to fill.
TEST(StartUpTimelines, EachLoadingVariantReachesTheGameSceneOnTime) {
  for (const Timeline& timeline : {Timeline{LoadingType::directly, LoadingStyle::black, 0.6, 0.7},
                                   Timeline{LoadingType::directly, LoadingStyle::loadingScreen, 1.7, 1.8},
                                   Timeline{LoadingType::async, LoadingStyle::loadingScreen, 2.0, 2.3},
                                   Timeline{LoadingType::async, LoadingStyle::black, 0.6, 0.75}}) {
    SCOPED_TRACE(static_cast<int>(timeline.type) * 10 + static_cast<int>(timeline.style));
    GameFixture run;
    SettingsData& settings = run.UseSettings();
    settings.loadSettings.loadingType = timeline.type;
    settings.loadSettings.loadingStyle = timeline.style;
    run.Boot();
    run.Seconds(timeline.notBefore);
    EXPECT_EQ(run.ActiveScene(), 0);
    run.Seconds(timeline.by - timeline.notBefore);
    EXPECT_EQ(run.ActiveScene(), 1);
    EXPECT_EQ(LoadScript::_loadOperation, 0);
  }
}

TEST_F(StartUp, NoSettingsAssetMeansDefaults) {
  Boot();
  ASSERT_NE(SA::Settings, nullptr);
  EXPECT_EQ(SA::Settings->releaseSettings.buildType, BuildType::development);
  EXPECT_TRUE(SA::Settings->loadSettings.loadSaveData);
  EXPECT_EQ(SA::Settings->loadSettings.loadingType, LoadingType::directly);
  EXPECT_EQ(SA::Settings->loadSettings.loadingStyle, LoadingStyle::black);
  EXPECT_FLOAT_EQ(SA::Settings->otherSettings.fadeTime, 0.375f);
  EXPECT_EQ(engine.time.vSyncCount, 0);
  EXPECT_EQ(engine.time.targetFrameRate, 60);
}

TEST_F(StartUp, TheFrameworkObjectSurvivesAndIsNeverMadeTwice) {
  Boot();
  Seconds(1);
  ASSERT_EQ(ActiveScene(), 1);
  sf::SceneObject* framework = &SA::Init->gameObject();
  EXPECT_EQ(&framework->scene(), &engine.scenes.persistentScene());

  SA::LoadScene(0);  // back to the boot scene: its start-up object must remove itself
  Frames(2);
  EXPECT_EQ(SA::Init.Get(), framework->GetComponent<Initialize>());
  std::vector<LoadScript*> loadScripts;
  for (const auto& object : engine.objects()) object->GetComponents(loadScripts);
  EXPECT_EQ(loadScripts.size(), 1u);
  EXPECT_EQ(engine.scenes.activeScene().Find("Initialize"), nullptr);
  size_t socialInits = 0;
  for (const auto& call : sink.calls) socialInits += call.sdk == "socialNetwork" && call.call == "init";
  EXPECT_EQ(socialInits, 2u);  // the duplicate still initialises the SDKs
}

TEST_F(StartUp, StartingInTheGameSceneGoesThroughTheBootSceneFirst) {
  UseSettings().releaseSettings.applicationId = "123456789012345";
  RegisterScenes();
  engine.scenes.Register(1, "Game", [this](sf::Scene&) {
    engine.CreateObject("Initialize")->AddComponent<Initialize>();
    BuildGameScene();
  });
  int gameSceneStarts = 0;
  GameManager::onStart.Add([&] { ++gameSceneStarts; });
  engine.scenes.LoadScene(1);
  engine.Step(0);
  // The game scene is replaced in the frame it was built: none of its first-frame work (a level
  // spawned from a record not loaded yet) runs.
  EXPECT_EQ(ActiveScene(), 0);
  Frames(1);
  EXPECT_EQ(gameSceneStarts, 0);
  Seconds(1);
  EXPECT_EQ(ActiveScene(), 1);
  EXPECT_EQ(gameSceneStarts, 1);
  EXPECT_TRUE(SA::Init);
  // The copy that sent the game to the boot scene initialised the social network first, before
  // any start-up had loaded the settings: it must still name the application.
  size_t socialInits = 0;
  for (const auto& call : sink.calls) {
    if (call.sdk != "socialNetwork" || call.call != "init") continue;
    ++socialInits;
    EXPECT_EQ(call.arguments["applicationId"], "123456789012345");
  }
  EXPECT_EQ(socialInits, 3u);  // the copy, the boot scene's start-up object, the copy again
}

TEST_F(StartUp, MissingFillImageIsReportedAndLoadingGoesOn) {
  sf::LogCapture log;
  engine.scenes.Register(0, "Boot", [this](sf::Scene&) {
    engine.CreateObject("Initialize")->AddComponent<Initialize>();
    engine.CreateObject("Bar")->AddComponent<LoadFillBar>();
  });
  engine.scenes.Register(1, "Game", [this](sf::Scene&) { BuildGameScene(); });
  engine.scenes.LoadScene(0);
  engine.Step(0);
  Seconds(0.5);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Error, "SA: Set fillImage in Load Scene."));
  EXPECT_EQ(ActiveScene(), 1);  // no fade in this boot scene: the load follows the last hold
}

TEST(StartUpCover, ShowsOnlyWithTheBlackStyleInTheLoadingColour) {
  {
    GameFixture run;
    run.UseSettings().loadSettings.loadingColor = {0.2f, 0.3f, 0.4f, 1};
    run.Boot();
    auto* cover = run.engine.scenes.activeScene().Find("Load Canvas/Cover")->GetComponent<sf::Image>();
    EXPECT_TRUE(cover->enabled());
    EXPECT_EQ(cover->color, glm::vec4(0.2f, 0.3f, 0.4f, 1));
  }
  GameFixture run;
  run.UseSettings().loadSettings.loadingStyle = LoadingStyle::loadingScreen;
  run.Boot();
  auto* hidden = run.engine.scenes.activeScene().Find("Load Canvas/Cover")->GetComponent<sf::Image>();
  EXPECT_FALSE(hidden->enabled());
}

TEST_F(StartUp, FadeCatchesThePointerWhileRunningAndANewFadeDropsTheOldCallback) {
  UseSettings().loadSettings.loadingStyle = LoadingStyle::loadingScreen;  // stay in the boot scene
  Boot();
  FadeScript* fade = FadeScript::fadeScript.Get();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->image->catchesPointer);  // the opening reveal
  Seconds(0.1);
  int first = 0;
  int second = 0;
  FadeScript::StartFade(true, [&] { ++first; });
  Seconds(0.1);
  FadeScript::StartFade(false, [&] { ++second; });
  EXPECT_EQ(fade->image->color.a, 1.0f);  // restarted from the new fade's start colour
  Seconds(0.5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(fade->image->catchesPointer);
}

}  // namespace
}  // namespace stickfall::test
