#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"

namespace sf {
class Animator;
class Collider;
class Material;
class Renderer;
class SceneObject;
class Transform;
}  // namespace sf

namespace stickfall {

class JuniorStickmanHolder;

// The runner: a stickman a boss sends out when it starts. It runs to its boss, hops once over a
// raised beach point, and when the boss's catch volume takes it, glides onto a free holder and
// hands over to it.
class StickmanEnemy : public sf::Component {
 public:
  enum class AnimState { idle = 0, fire = 1, dead = 2 };

  static constexpr float kSpeed = 4;          // units a second
  static constexpr float kTurnRate = 8;       // share of the turn closed a second, at most all
  static constexpr float kHopRise = 0.125f;
  static constexpr float kHopHold = 0.25f;
  static constexpr float kGlideRate = 6;
  static constexpr int kCoins = 10;
  static constexpr double kRideAfter = 0.5;
  static constexpr double kGoneAfterRide = 4;

  sf::Ref<sf::Animator> _animator;
  sf::Ref<sf::Renderer> rnd;
  sf::Material* greyMat = nullptr;
  sf::Ref<sf::SceneObject> target;  // its boss (what it runs to)
  bool isBusy = false;
  bool isHit = false;  // a boss's catch volume has taken it

  // Runs towards `_target` from now on.
  void GetMoveData(sf::Transform* _target);
  void ChangeMaterial(sf::Material* mat);
  // Brings the runner onto `targetStickman` (claimed here), which then shows its stickman. With no
  // holder (none was free) the runner leaves quietly, paying nothing.
  void PlaceMonster(JuniorStickmanHolder* targetStickman);
  // The runner's own death: coins, a fade to grey, then it rides the ground and goes.
  void Dead();
  // Back to the state a new copy starts in, for the wave's pool (WavePool). The pool puts its
  // objects, components and animator back; this is what only the runner itself knows.
  void ResetForPool();

  bool isDead() const { return _isDead; }
  bool isMove() const { return _isMove; }
  bool hopped() const { return _once; }

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(sf::Component& other) override;

 private:
  void Movement();
  void Rotation();
  void LerpColor();
  void ChangeAnimState(AnimState state);
  void TurnGrey();
  sf::Routine DelayClosed();
  sf::Routine Glide(sf::Ref<JuniorStickmanHolder> holder, glm::vec3 pos);
  void Hop();

  bool _colorSet = false;
  sf::Color _startColor;
  bool _isMove = false;
  bool _isDead = false;
  bool _triggered = false;
  bool _once = false;
  bool _goDown = false;
  bool _wait = false;
  float _yPos = 0;
  float _initialY = 0;
  float _yPosElapsed = 0;
  float _yPosTime = 0.1f;
  glm::vec3 _offset{0};
  bool _lerpColor = false;
  float _elapsed = 0;
  float _t = 0.25f;
};

}  // namespace stickfall
