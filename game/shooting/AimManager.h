#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"

namespace stickfall {

class ScreenBounds;

// The aim marker on the interface. Its position is a screen point in pixels. While the player
// aims it is dragged by the pointer's movement; otherwise it glides onto a randomly chosen
// stickman of the current monster, chosen again after every release. Every frame a ray from the
// camera through it finds hitPoint, the world point the weapons fire at and the avatar turns to.
class AimManager : public sf::Component {
 public:
  static inline sf::Ref<AimManager> scr;

  sf::Ref<ScreenBounds> _screenBounds;
  float _aimSpeed = 10;     // marker pixels per unit of pointer delta
  sf::LayerMask hitLayer;   // what the aim ray can hit
  glm::vec3 hitPoint{0};    // the last point the aim ray hit
  int randomTargetIndex = 10;
  glm::vec3 targetPos{0};   // the chosen stickman's screen point
  bool randomPos = false;   // a stickman was chosen since the player last aimed

  void ChangeMove(bool active) { _move = active; }
  // Where the weapons fire: the live marker's hitPoint, the origin without a marker.
  static glm::vec3 AimPoint() { return scr ? scr->hitPoint : glm::vec3(0); }

  void OnCreate() override { scr = this; }
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Follow();
  void CastAimRay();

  bool _move = false;
  float _deltaX = 0;
  float _deltaY = 0;
};

}  // namespace stickfall
