#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Camera;
class VirtualCamera;
}  // namespace sf

namespace stickfall {

// Fits the field of view to portrait screens: screens as wide as defaultAspect (9:16) or wider
// keep the vertical angle whose horizontal angle there is defaultFOV (60 degrees by default);
// narrower screens keep the horizontal angle of defaultFOV and so see more vertically.
class FOVScaler : public sf::Component {
 public:
  bool isVirtualCamera = false;  // fit the lens of the VirtualCamera on this object instead
  bool updateInEditor = false;   // fit again every frame (window resizes, device switches)
  float defaultFOV = 35.98339f;  // horizontal, degrees

  // The vertical field of view, in degrees, for a screen of this aspect (width / height).
  float VerticalFieldOfView(float aspect) const;
  void FixFOVNormalCam();
  void FixFOVVirtualCam();

  void OnStart() override { TakeAndFit(); }
  void OnEdited() override { TakeAndFit(); }
  void OnUpdate() override;

 private:
  void TakeAndFit();
  void Fit();

  sf::Ref<sf::Camera> cam;
  sf::Ref<sf::VirtualCamera> _virtualCamera;
  float defaultAspect = 0.5625f;
};

}  // namespace stickfall
