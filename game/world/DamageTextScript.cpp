/*
 * Runs one pooled label from StartShow until it switches its own object off. Init caches the text,
 * transforms, camera and canvas kind; StartShow places the label, stores the curves and resets
 * curve time; OnUpdate advances that time and applies it. The curves are held by pointer, so the
 * caller's curve objects must outlive the run.
 */
#include "game/world/DamageTextScript.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/world/Utils.h"

namespace stickfall {

void DamageTextScript::Init() {
  tr = &transform();
  txt = GetComponentInChildren<sf::Text>(true);
  trMove = txt != nullptr ? &txt->transform() : nullptr;
  _camera = sf::Camera::main();
  trCamera = _camera ? &_camera->transform() : nullptr;
  const auto* canvas = GetComponentInParent<sf::Canvas>(true);
  isWorld = canvas != nullptr && canvas->renderMode == sf::RenderMode::WorldSpace;
}

void DamageTextScript::StartShow(const glm::vec3& position, std::string_view text,
                                 const glm::vec4& color, const sf::AnimationCurve& move,
                                 const sf::AnimationCurve& scale, float curveSpeed) {
  // Covers a label that is shown without Init having been called on it.
  if (tr == nullptr) Init();
  gameObject().SetActive(true);
  tr->SetPosition(position);
  if (txt != nullptr) {
    txt->text.assign(text);
    txt->color = color;
  }
  moveCurve = &move;
  scaleCurve = &scale;
  moveCurveLength = move.lastKeyTime();
  scaleCurveLength = scale.lastKeyTime();
  // Sets the rotation, height and scale for curve time 0 right away, so the label doesn't appear
  // in the pose its previous run ended with.
  TurnToCamera();
  Apply(0);
  speed = curveSpeed;
  t = 0;
  active = true;
}

void DamageTextScript::OnUpdate() {
  if (!active) return;
  TurnToCamera();
  t += engine().time.deltaTime() * speed;
  Apply(t);
  // Both curves must be over, so the shorter one is still evaluated past its last key. With
  // lengths 1 and 1.5 and a speed of 2, the label runs for 0.75 seconds.
  if (t >= moveCurveLength && t >= scaleCurveLength) {
    active = false;
    gameObject().SetActive(false);
  }
}

void DamageTextScript::Apply(float time) {
  if (trMove == nullptr || moveCurve == nullptr || scaleCurve == nullptr) return;
  trMove->SetLocalPosition({0, moveCurve->Evaluate(time), 0});
  const float size = scaleCurve->Evaluate(time);
  trMove->SetLocalScale({size, size, size});
}

void DamageTextScript::TurnToCamera() {
  if (!isWorld) return;
  // Only a missing camera is looked up again; a live one is kept even if another has become the
  // main camera.
  if (!_camera) {
    // The camera may have come after the labels were made (or gone with a scene change).
    _camera = sf::Camera::main();
    trCamera = _camera ? &_camera->transform() : nullptr;
    if (trCamera == nullptr) return;
  }
  tr->SetRotation(Utils::LookAt(trCamera->position(), tr->position(), false, false));
}

}  // namespace stickfall
