/*
 * Finds the interface buttons by path when a new GameManager instance appears, then answers from
 * their rectangles whether a button can be tapped and where. Refresh fills the button entries, so
 * it has to run before they are read. Visibility is measured at the time of the question, so a
 * panel that opens or closes needs no new lookup.
 */
#include "app/autopilot/GameView.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/merge/WeaponBtn.h"

namespace stickfall {
namespace {

constexpr const char* kPanels = "Canvas/pan_safeArea/";

ViewButton FindButton(const sf::Scene& scene, const char* path) {
  ViewButton button;
  sf::SceneObject* object = scene.Find(std::string(kPanels) + path);
  if (object == nullptr) return button;
  button.object = object;
  button.rect = object->GetComponent<sf::RectTransform>();
  return button;
}

}  // namespace

bool ViewButton::Shown() const {
  // Corners 0 and 2 serve as the lower and upper limits; a rectangle no more than one pixel wide
  // or high counts as not laid out.
  if (!object || !object->activeInHierarchy() || !rect) return false;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  return corners[2].x - corners[0].x > 1 && corners[2].y - corners[0].y > 1;
}

bool ViewButton::Near(const glm::vec2& at, float margin) const {
  // A hidden button is near nothing, so KeepOff does not block aiming at places where an unseen
  // button lies.
  if (!Shown()) return false;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  return at.x > corners[0].x - margin && at.x < corners[2].x + margin &&
         at.y > corners[0].y - margin && at.y < corners[2].y + margin;
}

bool GameView::KeepOff(const glm::vec2& at, float margin) const {
  return _forceWin.Near(at, margin) || _forceLose.Near(at, margin);
}

glm::vec2 ViewButton::Centre() const {
  // Visibility is not checked here and (0, 0) is also the answer without a rectangle, so ask Shown
  // before tapping.
  if (!rect) return glm::vec2(0);
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

bool GameView::Refresh() {
  GameManager* game = GameManager::instance.Get();
  if (game == _game.Get() && (game == nullptr || _game)) return false;
  _game = game;
  // Without a manager ready() turns false, while the old button entries stay until the next
  // manager replaces them.
  if (game == nullptr) return false;
  const sf::Scene& scene = game->gameObject().scene();
  start = FindButton(scene, "Menu/Start Button");
  tapToStart = FindButton(scene, "Menu/Tap To Start");
  buy = FindButton(scene, "Menu/Buy Button");
  next = FindButton(scene, "Win/Next Button");
  retry = FindButton(scene, "Lose/Retry Button");
  weaponClose = FindButton(scene, "Weapon/Close Button");
  _forceWin = FindButton(scene, "Game/Dev Controls/Force Win");
  _forceLose = FindButton(scene, "Game/Dev Controls/Force Lose");
  buyButton = buy.object ? buy.object->GetComponent<WeaponBtn>() : nullptr;
  return true;
}

}  // namespace stickfall
