#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Image;
}

namespace stickfall {

// Fades its image in from transparent black whenever it is enabled, over the framework's
// imageFadeInTime of real time (so it also runs while the game is paused).
class ImageFadeIn : public sf::Component {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

  bool animating() const { return _animate; }

 private:
  static float FadeTime();

  glm::vec4 _startColor{0, 0, 0, 0};
  glm::vec4 _imageColor{1};
  sf::Ref<sf::Image> _image;
  bool _animate = false;
  float _time = 0;
};

}  // namespace stickfall
