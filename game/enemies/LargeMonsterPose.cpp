#include "game/enemies/LargeMonsterPose.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyController.h"

namespace stickfall {
namespace {

enum class Motion { walk, limpLeft, limpRight, down };

Motion MotionOf(std::string_view name) {
  if (name.find("down") != std::string_view::npos) return Motion::down;
  if (name.find("limp") != std::string_view::npos) {
    return name.find("right") != std::string_view::npos ? Motion::limpRight : Motion::limpLeft;
  }
  return Motion::walk;
}

}  // namespace

void LargeMonsterPose::OnStart() {
  _rest.clear();
  _rest.reserve(swings.size());
  for (const Swing& swing : swings) {
    const sf::SceneObject* bone = swing.bone.Get();
    _rest.push_back(bone != nullptr ? bone->transform().localRotation() : glm::quat(1, 0, 0, 0));
  }
  if (const sf::SceneObject* body = pelvis.Get()) _pelvisRest = body->transform().localPosition();
  _ready = true;
}

void LargeMonsterPose::OnUpdate() {
  sf::Animator* source = animator.Get();
  if (!_ready || source == nullptr || !source->isActiveAndEnabled()) return;
  const sf::AnimatorState* state = source->currentState();
  if (state == nullptr) return;
  const Motion motion = MotionOf(state->motion.name);
  // It walks only while the wave pulls it forward: while the player shoots it stands, and its
  // bones (and the holders' capsules on them) stay where they are, which costs the physics
  // nothing. Without a wave it walks on.
  const EnemyController* wave = EnemyController::scr.Get();
  const bool advancing = wave == nullptr || (wave->move() && !wave->isGameEnding());
  if (motion != Motion::down) {
    _downHeld = false;
    if (!advancing) return;
  } else if (_downHeld) {
    return;
  }
  const float cycle = source->normalizedTime();
  // Going down eases in over the clip and then holds.
  float down = 0;
  if (motion == Motion::down) {
    const float length = std::max(state->motion.length, 0.01f);
    const float k = std::clamp(static_cast<float>(source->stateTime()) / length, 0.0f, 1.0f);
    down = k * k * (3 - 2 * k);
    _downHeld = k >= 1;  // fully down: nothing moves any more
  }
  for (size_t i = 0; i < swings.size() && i < _rest.size(); ++i) {
    const Swing& swing = swings[i];
    sf::SceneObject* bone = swing.bone.Get();
    if (bone == nullptr) continue;
    float amplitude = swing.walk;
    if ((motion == Motion::limpLeft && swing.side > 0) ||
        (motion == Motion::limpRight && swing.side < 0)) {
      amplitude *= kLimpShare;
    }
    const glm::quat turn =
        motion == Motion::down
            ? sf::Math::AngleAxis(swing.down * down, swing.downAxis)
            : sf::Math::AngleAxis(
                  amplitude * std::sin(2 * 3.14159265f * (cycle - swing.phase + 0.25f)),
                  swing.axis);
    bone->transform().SetLocalRotation(_rest[i] * turn);
  }
  if (sf::SceneObject* body = pelvis.Get()) {
    body->transform().SetLocalPosition(_pelvisRest - glm::vec3(0, downDrop * down, 0));
  }
}

}  // namespace stickfall
