/*
 * Each update runs in a fixed order: read the aim flag, drag the marker or let it glide, then cast
 * the ray, so hitPoint matches where the marker stands in that same frame. The glide keeps its
 * state in randomPos, randomTargetIndex and targetPos: aiming clears randomPos, the first frame
 * after it draws an index, and later frames move the marker.
 */
#include "game/shooting/AimManager.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/shooting/DeltaScript.h"
#include "game/shooting/EnemyWaveLink.h"
#include "game/shooting/InputPlayer.h"
#include "game/shooting/ScreenBounds.h"

namespace stickfall {

void AimManager::OnStart() {
  if (ScreenBounds* bounds = _screenBounds.Get()) {
    bounds->onClickAction.Add(this, [this](bool active) { ChangeMove(active); });
  }
}

void AimManager::OnUpdate() {
  // Polled anew every frame, so a value set through ChangeMove lasts only until the next update;
  // without an InputPlayer the marker counts as released.
  _move = InputPlayer::scr && InputPlayer::scr->isAim;
  if (_move && DeltaScript::scr) {
    _deltaX = DeltaScript::scr->deltaX * _aimSpeed;
    _deltaY = _aimSpeed * DeltaScript::scr->deltaY;
    transform().SetPosition(transform().position() + glm::vec3(_deltaX, _deltaY, 0));
  }
  Follow();
  CastAimRay();
}

void AimManager::Follow() {
  if (_move) {
    randomPos = false;
    return;
  }
  const EnemyWaveLink* wave = EnemyWaveLink::Get();
  const int count = wave != nullptr ? wave->CurrentStickmanCount() : -1;
  if (!randomPos) {
    if (count >= 0) randomTargetIndex = engine().random.Range(0, count);
    randomPos = true;
    return;
  }
  // An empty stickman list holds the marker still, while no monster at all (-1) lets it go on
  // easing towards the last targetPos.
  if (count == 0) return;
  if (count > 0) {
    // Stickmen leave the list as they die: an index that no longer fits chooses again.
    if (randomTargetIndex >= count) randomTargetIndex = engine().random.Range(0, count);
    if (const sf::Camera* camera = sf::Camera::main()) {
      targetPos = camera->WorldToScreenPoint(wave->CurrentStickmanPosition(randomTargetIndex));
    }
  }
  // The share of the remaining gap closed this frame: 0.02 s gives 0.08, so the glide slows as it
  // nears. The clamp keeps a frame longer than 0.25 s from overshooting.
  const float f = sf::Math::Clamp01(engine().time.deltaTime() * 4);
  const glm::vec3 position = transform().position();
  transform().SetPosition(position + (targetPos - position) * f);
}

void AimManager::CastAimRay() {
  const sf::Camera* camera = sf::Camera::main();
  sf::PhysicsWorld* world = engine().FindSystem<sf::PhysicsWorld>();
  if (camera == nullptr || world == nullptr) return;
  const sf::Ray ray = camera->ScreenPointToRay(glm::vec2(transform().position()));
  sf::RaycastHit hit;
  if (world->Raycast(ray.origin, ray.direction, hit, sf::PhysicsWorld::kInfinity, hitLayer)) {
    hitPoint = hit.point;
  }
}

}  // namespace stickfall
