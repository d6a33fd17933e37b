#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

// A self-contained scroller with fixed distances: platforms 50 units long, each moved back by the
// whole row once it reaches local z 150. It scrolls in every game mode.
class EnviorementManager : public sf::Component {
 public:
  static inline sf::Ref<EnviorementManager> scr;

  std::vector<sf::Ref<sf::SceneObject>> platformList;
  float speed = 0;  // units per second
  sf::Ref<sf::SceneObject> curPlatform;  // the one whose local z lies strictly between 0 and 49

  static constexpr float kPlatformLength = 50;
  static constexpr float kWrapZ = 150;

  void OnCreate() override { scr = this; }
  void OnUpdate() override;

 private:
  float deltaZ = 0;
};

}  // namespace stickfall
