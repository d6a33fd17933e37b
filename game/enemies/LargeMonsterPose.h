#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Animator;
class SceneObject;
}  // namespace sf

namespace stickfall {

// Poses a large monster's bones from its animator's motion: a walking cycle while the wave pulls
// it forward, a limp that stiffens the injured side, and going down. The engine poses stickman figures only, so the
// monsters move their own bones. While the animator is off (the monster is a ragdoll) the bones
// are left to the physics.
class LargeMonsterPose : public sf::Component {
 public:
  // How one bone moves, turning about axes local to the bone.
  struct Swing {
    sf::Ref<sf::SceneObject> bone;
    glm::vec3 axis{1, 0, 0};  // of the walk
    float walk = 0;           // degrees either way over a walking cycle
    float phase = 0;          // where in the cycle it is furthest forward, 0..1
    int side = 0;             // 1 on the monster's left, -1 on its right, 0 neither
    glm::vec3 downAxis{1, 0, 0};
    float down = 0;  // degrees it has turned about downAxis once the monster is down
  };

  // A limping monster moves its injured side this much of its walk.
  static constexpr float kLimpShare = 0.25f;

  sf::Ref<sf::Animator> animator;
  sf::Ref<sf::SceneObject> pelvis;  // lowered by downDrop as the monster goes down
  float downDrop = 0;
  std::vector<Swing> swings;

  void OnStart() override;
  void OnUpdate() override;

 private:
  std::vector<glm::quat> _rest;
  glm::vec3 _pelvisRest{0};
  bool _ready = false;
  bool _downHeld = false;
};

}  // namespace stickfall
