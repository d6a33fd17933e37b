#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sf {
class Image;
}

namespace stickfall {

// The full-screen fade of a scene, on a full-screen image. Every scene opens with a reveal from
// black; scene changes fade to black first. While a fade runs the image catches the pointer, so
// nothing below it can be touched.
class FadeScript : public sf::Component {
 public:
  // The fade of the scene created last.
  static inline sf::Ref<FadeScript> fadeScript;

  std::function<void()> action;  // runs when the current fade ends; a new fade replaces it
  glm::vec4 colorFrom{0, 0, 0, 1};
  glm::vec4 colorTo{0, 0, 0, 0};
  sf::Image* image = nullptr;
  bool animate = false;
  float time = 0;

  // Fades the current scene's image to black (fadeToBlack) or from black, then runs action.
  // Without a fade in the scene the action runs at once.
  static void StartFade(bool fadeToBlack, std::function<void()> action);

  void Init(bool fadeToBlack);
  void OnCreate() override;
  void OnLateUpdate() override;
};

}  // namespace stickfall
