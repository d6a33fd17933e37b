#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class AnimationCurve;
class Camera;
class Text;
class Transform;
}  // namespace sf

namespace stickfall {

// One floating label of the DamageIndicator's pool: rises and scales its text element along the
// indicator's two curves, then switches its object off. It runs until curve time has passed the
// last key of both curves, so its run lasts max(move length, scale length) / speed seconds.
class DamageTextScript : public sf::Component {
 public:
  sf::Transform* tr = nullptr;
  sf::Transform* trMove = nullptr;  // the text element's transform, moved and scaled
  sf::Text* txt = nullptr;
  bool active = false;
  float t = 0;
  // The indicator's own curves, not copies: a showing never allocates, and a curve edited in the
  // content reaches the labels at once.
  const sf::AnimationCurve* moveCurve = nullptr;
  const sf::AnimationCurve* scaleCurve = nullptr;
  float moveCurveLength = 0;
  float scaleCurveLength = 0;
  float speed = 1;
  bool isWorld = false;  // the nearest canvas above renders in the world
  sf::Transform* trCamera = nullptr;

  // Finds the text element, the camera and the kind of canvas above.
  void Init();
  // position: a world point on a world-space canvas, a screen point otherwise.
  void StartShow(const glm::vec3& position, std::string_view text, const glm::vec4& color,
                 const sf::AnimationCurve& move, const sf::AnimationCurve& scale, float curveSpeed);

  void OnUpdate() override;

 private:
  void Apply(float time);
  void TurnToCamera();

  sf::Ref<sf::Camera> _camera;
};

}  // namespace stickfall
