#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class ObjectTemplate;
}

namespace stickfall {

class PlatformMover;

// The endless ground: a short row of copies of the current environment's platform, placed end to
// end along z under this object, and each platform that slides past the far end moved back to the
// near end. The row is seamless only when each template's length along z equals its z scale.
// What rides a platform (the bodies of the dead, attached to its parent point) is switched off
// when that platform is moved back: it has slid past the camera, and carried along it would come
// back from the far end and ride through the player again.
class InfinityEnviorement : public sf::Component {
 public:
  static inline sf::Ref<InfinityEnviorement> scr;

  float moveSpeed = 2;  // units per second; the enemy wave brakes it to 0 on a loss
  int spawnCount = 4;
  int startIndex = -2;  // slot of the first platform, in platform lengths from this object
  std::vector<sf::ObjectTemplate*> platformPrefs;  // one per environment
  std::vector<PlatformMover*> platformList;        // the spawned platforms, in spawn order
  int envIndex = 0;

  void SetMoveSpeed(float s) { moveSpeed = s; }
  // Lets every platform slide.
  void StartInfinity();

  float zOffset() const { return _zOffset; }
  float zThreshold() const { return _zThreshold; }

  void OnCreate() override { scr = this; }
  void OnStart() override;
  void OnUpdate() override;

 private:
  static void DropRiders(PlatformMover& platform);

  float _zOffset = 0;
  float _zThreshold = 0;
};

}  // namespace stickfall
