#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Graphic;
}

namespace stickfall {

// Pops its object in whenever it is enabled: it grows from fromScale past its own size and
// settles, while every graphic below it fades in from transparent to its own colour. It runs on
// real time, so a result panel shown over a paused game still pops. After `delay` seconds of
// waiting (hidden) the pop takes `duration`; disabling it midway puts the scale and colours back.
class PopIn : public sf::Component {
 public:
  float delay = 0.0f;
  float duration = 0.35f;
  float fromScale = 0.6f;

  bool animating() const { return _animating; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  struct Faded {
    sf::Ref<sf::Graphic> graphic;
    glm::vec4 color{1};
  };
  void Apply(float t);
  void Finish();

  std::vector<Faded> _graphics;
  glm::vec3 _scale{1};
  float _time = 0;
  bool _animating = false;
};

}  // namespace stickfall
