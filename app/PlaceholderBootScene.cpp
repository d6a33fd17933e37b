/*
 * Registers a boot scene whose single object runs an endless routine that logs the seconds and the
 * frame count.
 */
#include "app/PlaceholderBootScene.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace stickfall {
namespace {

class Heartbeat : public sf::Component {
 public:
  void OnStart() override { StartRoutine(Beat()); }

 private:
  sf::Routine Beat() {
    for (int second = 1;; ++second) {
      // The wait comes before the log, so the first line appears after a second and the number
      // counts finished waits.
      co_await sf::WaitRealSeconds{1.0};
      sf::Log::Info("Stickfall is running: " + std::to_string(second) + " s, frame " +
                    std::to_string(engine().time.frameCount()));
    }
  }
};

}  // namespace

void RegisterPlaceholderScenes(sf::SceneManager& scenes) {
  scenes.Register(0, "Boot", [](sf::Scene&) {
    sf::Engine::Get().CreateObject("Heartbeat")->AddComponent<Heartbeat>();
  });
}

}  // namespace stickfall
