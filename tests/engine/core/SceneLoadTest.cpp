#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

class SceneLoads : public ::testing::Test, public EngineFixture {
 protected:
  SceneLoads() {
    engine.scenes.Register(0, "Boot", [this](Scene&) {
      Record(engine.CreateObject("boot object"), "boot");
    });
    engine.scenes.Register(1, "Game", [this](Scene&) {
      Record(engine.CreateObject("game object"), "game");
    });
  }
};

TEST_F(SceneLoads, LoadKeepsPersistentObjectsAndDropsTheRest) {
  engine.scenes.LoadScene(0);
  Frames(1);
  SceneObject* keeper = engine.CreateObject("keeper");
  Record(keeper, "keep");
  engine.DontDestroyOnLoad(*keeper);
  Frames(1);
  Journal().clear();

  engine.scenes.LoadScene(1);
  EXPECT_EQ(engine.scenes.activeScene().buildIndex(), 0);  // still the old one until frame end
  Frames(1);
  EXPECT_EQ(engine.scenes.activeScene().buildIndex(), 1);
  EXPECT_EQ(engine.scenes.activeScene().name(), "Game");
  EXPECT_EQ(Journal(), (Strings{"boot.update", "keep.update", "boot.late", "keep.late",
                                "boot.disable", "boot.destroy", "game.create", "game.enable"}));
  ASSERT_NE(engine.scenes.activeScene().Find("game object"), nullptr);
  EXPECT_EQ(engine.scenes.activeScene().Find("boot object"), nullptr);
  EXPECT_EQ(&keeper->scene(), &engine.scenes.persistentScene());
}

TEST_F(SceneLoads, BackgroundLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  engine.scenes.LoadScene(0);
  Frames(1);
  auto operation = engine.scenes.LoadSceneAsync(1);
  ASSERT_NE(operation, nullptr);
  operation->allowSceneActivation = false;
  Frames(60);
  EXPECT_FLOAT_EQ(operation->progress, 0.9f);
  EXPECT_FALSE(operation->isDone);
  EXPECT_EQ(engine.scenes.activeScene().buildIndex(), 0);

  operation->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(operation->isDone);
  EXPECT_FLOAT_EQ(operation->progress, 1.0f);
  EXPECT_EQ(engine.scenes.activeScene().buildIndex(), 1);
}

TEST_F(SceneLoads, ProgressClimbsWhileLoading) {
  engine.scenes.backgroundLoadFrames = 3;
  auto operation = engine.scenes.LoadSceneAsync(1);
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    seen.push_back(operation->progress);
  }
  EXPECT_FLOAT_EQ(seen[0], 0.3f);
  EXPECT_FLOAT_EQ(seen[1], 0.6f);
  EXPECT_FLOAT_EQ(seen[2], 0.9f);
  EXPECT_FLOAT_EQ(seen[3], 1.0f);  // activation was allowed all along
}

TEST_F(SceneLoads, ASceneAskingForAnotherWhileBuiltIsReplacedInTheSameFrame) {
  engine.scenes.Register(2, "Redirect", [this](Scene&) {
    Record(engine.CreateObject("redirect"), "redirect");
    engine.scenes.LoadScene(1);
  });
  engine.scenes.LoadScene(2);
  Frames(1);
  EXPECT_EQ(engine.scenes.activeScene().buildIndex(), 1);
  // Built, and gone before it had a frame of its own.
  EXPECT_EQ(Journal(), (Strings{"redirect.create", "redirect.enable", "redirect.disable",
                                "redirect.destroy", "game.create", "game.enable"}));

  // Two scenes sending each other back and forth change a bounded number of times per frame.
  engine.scenes.Register(3, "Ping", [this](Scene&) { engine.scenes.LoadScene(4); });
  engine.scenes.Register(4, "Pong", [this](Scene&) { engine.scenes.LoadScene(3); });
  engine.scenes.LoadScene(3);
  Frames(3);
  EXPECT_GE(engine.scenes.activeScene().buildIndex(), 3);
}

TEST_F(SceneLoads, UnknownBuildIndexIsLoggedAndIgnored) {
  LogCapture log;
  engine.scenes.LoadScene(7);
  EXPECT_EQ(engine.scenes.LoadSceneAsync(7), nullptr);
  Frames(1);
  EXPECT_EQ(log.Count("No scene has build index 7"), 2u);
}

// An asset that, as an object template does, keeps a tree in the template store.
struct TreeAsset {
  static inline int loads = 0;
  static inline int alive = 0;
  Ref<SceneObject> root;
  TreeAsset() { ++alive; }
  ~TreeAsset() {
    --alive;
    if (SceneObject* tree = root.Get()) tree->engine().DestroyImmediate(tree);
  }
  TreeAsset(const TreeAsset&) = delete;
  TreeAsset& operator=(const TreeAsset&) = delete;
};

// A level's own content goes with the level's scene; what Load asked for (shared templates,
// settings) stays for the run. Memory then stays flat however many levels are played.
TEST_F(SceneLoads, AssetsLoadedForTheSceneGoWhenItIsUnloadedAndTheirObjectsWithThem) {
  Resources::RegisterLoader<TreeAsset>([](const std::string& path) {
    ++TreeAsset::loads;
    auto asset = std::make_unique<TreeAsset>();
    Engine& engine = Engine::Get();
    SceneObject* root = engine.CreateObjectIn(engine.scenes.templateScene(), path);
    for (int i = 0; i < 10; ++i) engine.CreateObject("part", &root->transform());
    asset->root = root;
    return asset;
  });
  TreeAsset::loads = 0;
  engine.scenes.LoadScene(0);
  Frames(1);
  const size_t objectsBefore = engine.objects().size();
  TreeAsset* level = engine.resources.LoadForScene<TreeAsset>("level");
  TreeAsset* shared = engine.resources.Load<TreeAsset>("shared");
  TreeAsset* both = engine.resources.LoadForScene<TreeAsset>("both");
  EXPECT_EQ(engine.resources.Load<TreeAsset>("both"), both);  // Load keeps it for the run
  EXPECT_EQ(engine.resources.LoadForScene<TreeAsset>("level"), level);  // cached meanwhile
  EXPECT_EQ(engine.resources.LoadForScene<TreeAsset>("shared"), shared);
  EXPECT_EQ(TreeAsset::loads, 3);
  EXPECT_EQ(engine.objects().size(), objectsBefore + 33);

  engine.scenes.LoadScene(0);  // the same scene again, as a level played once more
  Frames(1);
  EXPECT_EQ(TreeAsset::alive, 2);
  EXPECT_EQ(engine.objects().size(), objectsBefore + 22);  // the level's tree is freed
  EXPECT_EQ(engine.resources.Load<TreeAsset>("shared"), shared);
  EXPECT_EQ(engine.resources.Load<TreeAsset>("both"), both);
  EXPECT_EQ(TreeAsset::loads, 3);
  ASSERT_NE(engine.resources.LoadForScene<TreeAsset>("level"), nullptr);  // read anew
  EXPECT_EQ(TreeAsset::loads, 4);
}

}  // namespace
}  // namespace sf::test
