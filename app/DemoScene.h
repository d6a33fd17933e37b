#pragma once

#include <string_view>

namespace sf {
class SceneManager;
}

namespace stickfall {

// A scene that shows everything the renderer draws before the game's own scenes exist: ground
// platforms, a stickman in every pose and a ragdoll, a looping particle burst, a floating number
// in the world, an interface panel with a title, a fill bar and a button, and a fade from black.
struct DemoScene {
  static constexpr int kBuildIndex = 100;
  static constexpr std::string_view kName = "demo";
  // Names of objects a test looks at.
  static constexpr std::string_view kButton = "Canvas/PlayButton";
  static constexpr std::string_view kButtonLabel = "Canvas/PlayButton/Label";
  static constexpr std::string_view kTitle = "Canvas/Panel/Title";
  static constexpr std::string_view kFillBar = "Canvas/Panel/Bar/Fill";
  static constexpr std::string_view kFade = "Canvas/Fade";
  static constexpr std::string_view kIdleStickman = "Stickman idle";
  static constexpr std::string_view kGround = "Ground 1";
  // Seconds the fade from black takes.
  static constexpr float kFadeSeconds = 0.75f;

  static void Register(sf::SceneManager& scenes);
  // Adds `count` more stickmen over the platforms, mixed as a level has them: runners, figures in
  // the other live poses, and ragdolls (for the render benchmark). Needs the demo scene loaded.
  static void AddCrowd(int count);
};

}  // namespace stickfall
