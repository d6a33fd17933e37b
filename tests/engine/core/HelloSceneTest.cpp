// The smallest whole game: a scene registered by build index, loaded, and played for one second
// of fixed frames. Read this first to see how the pieces meet.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace sf::test {
namespace {

// Rides forward at two units a second and says so after half a second of game time.
class Rider : public Component {
 public:
  void OnStart() override { StartRoutine(Announce()); }
  void OnUpdate() override { transform().Translate({0, 0, 2 * engine().time.deltaTime()}); }

 private:
  Routine Announce() {
    co_await WaitSeconds{0.5};
    Log::Info("rider at z = " + std::to_string(static_cast<int>(transform().position().z * 10)));
  }
};

TEST(HelloScene, ASceneIsBuiltLoadedAndPlayed) {
  Engine engine;
  engine.scenes.Register(0, "Hello", [&engine](Scene&) {
    engine.CreateObject("Rider")->AddComponent<Rider>();
  });
  LogCapture log;
  engine.scenes.LoadScene(0);
  engine.Step(0);  // the load happens at the end of this first frame
  for (int frame = 0; frame < 60; ++frame) engine.Step(1.0 / 60.0);

  SceneObject* rider = engine.scenes.activeScene().Find("Rider");
  ASSERT_NE(rider, nullptr);
  EXPECT_NEAR(rider->transform().position().z, 2.0f, 1e-4f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "rider at z = 10"));
}

TEST(Resources, LoadsOnceByPathAndCachesMisses) {
  Engine engine;
  struct Note {
    std::string text;
  };
  static int loads = 0;
  loads = 0;
  Resources::RegisterLoader<Note>([](const std::string& path) -> std::unique_ptr<Note> {
    ++loads;
    if (path != "Notes/Hello") return nullptr;
    return std::make_unique<Note>(Note{"hello"});
  });
  Note* first = engine.resources.Load<Note>("Notes/Hello");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "hello");
  EXPECT_EQ(engine.resources.Load<Note>("Notes/Hello"), first);
  EXPECT_EQ(engine.resources.Load<Note>("Notes/Missing"), nullptr);
  EXPECT_EQ(engine.resources.Load<Note>("Notes/Missing"), nullptr);
  EXPECT_EQ(loads, 2);
  Resources::RegisterLoader<Note>({});
}

}  // namespace
}  // namespace sf::test
