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
  // objects, components and animator back; this is what only the runner itself knows: Run, and
  // the public fields above that play sets.
  void ResetForPool();

  // What play changes of the runner's own state, as a new copy has it. Back to this at once in
  // ResetForPool; WavePoolTest compares it between a copy a level used and one it did not.
  struct Run {
    bool isMove = false;
    bool isDead = false;
    bool triggered = false;  // a hop has begun: rising
    bool once = false;       // it has hopped (only once a run)
    bool goDown = false;
    bool wait = false;       // held at the top of its hop
    float yPos = 0;
    float initialY = 0;
    float yPosElapsed = 0;
    glm::vec3 offset{0};
    bool lerpColor = false;
    float elapsed = 0;
    bool operator==(const Run&) const = default;
  };
  const Run& run() const { return _run; }

  bool isDead() const { return _run.isDead; }
  bool isMove() const { return _run.isMove; }
  bool hopped() const { return _run.once; }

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

  // Taken at the first start, which a pooled copy has had: kept through ResetForPool.
  bool _colorSet = false;
  sf::Color _startColor;
  float _yPosTime = 0.1f;  // a hop's rise and its fall, each
  float _t = 0.25f;        // the fade to grey
  // A field that play changes goes into Run, not beside it: ResetForPool puts Run back whole,
  // and a field outside it (or a public one that ResetForPool does not name) is carried by a
  // pooled copy into the next level.
  Run _run;
};

}  // namespace stickfall
