#include "app/autopilot/Shooter.h"

#include "app/autopilot/Finger.h"
#include "app/autopilot/GameView.h"
#include "app/autopilot/Skill.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/flow/SettingsScript.h"
#include "game/shooting/AimManager.h"
#include "game/shooting/InputPlayer.h"
#include "game/shooting/PlayerController.h"

namespace stickfall {
namespace {

constexpr float kEdge = 5;  // pixels from the screen's edge where a finger is lifted
constexpr float kButtonMargin = 0.01f;  // of the screen's height: room kept around a kept-off button

glm::vec2 RandomDisc(sf::Random& random, float radius) {
  const float angle = random.Range(0.0f, 6.2831853f);
  const float distance = radius * std::sqrt(random.Value());
  return glm::vec2(std::cos(angle), std::sin(angle)) * distance;
}

}  // namespace

void Shooter::Reset() {
  _monster = {};
  _target = -1;
  _lastCount = -1;
  _sinceKill = 0;
  _sinceLook = 0;
  _holdLeft = 0;
  _restLeft = 0;
}

void Shooter::Pick(int count, const glm::vec2& marker, sf::Random& random, const Skill& skill,
                   bool away) {
  const sf::Camera* camera = sf::Camera::main();
  _error = RandomDisc(random, skill.offset);
  _sinceKill = 0;
  _sinceLook = skill.reaim;  // look at the new target at once
  if (camera == nullptr || count <= 0) {
    _target = -1;
    return;
  }
  if (away && count > 1) {
    const int other = random.Range(0, count - 1);
    _target = other >= _target ? other + 1 : other;
    return;
  }
  int best = -1;
  float bestDistance = 0;
  for (int k = 0; k < count; ++k) {
    const glm::vec3 point = camera->WorldToScreenPoint(_monster.StickmanPosition(k));
    if (point.z <= 0) continue;  // behind the camera
    const float distance = glm::distance(glm::vec2(point), marker);
    if (best < 0 || distance < bestDistance) {
      best = k;
      bestDistance = distance;
    }
  }
  _target = best >= 0 ? best : random.Range(0, count);
}

void Shooter::Step(sf::Input& input, Finger& finger, const Skill& skill, sf::Random& random,
                   const glm::vec2& screen, const GameView& view) {
  const float margin = kButtonMargin * screen.y;
  const PlayerController* player = PlayerController::scr.Get();
  const AimManager* aim = AimManager::scr.Get();
  const sf::Camera* camera = sf::Camera::main();
  if (player == nullptr || aim == nullptr || camera == nullptr || player->jumping || player->_isDead) {
    finger.Up(input);
    return;
  }
  // The nearest monster is chosen again at every look (and when the one shot at has no stickmen
  // left): a junior boss walking up while another is shot is the one to turn to.
  int count = _monster.Count();
  if (count <= 0 || _sinceLook + 1 >= skill.reaim) {
    const MonsterTarget nearest = MonsterTarget::Nearest(player->transform().position(), _monster);
    if (!(nearest == _monster)) {
      _monster = nearest;
      _target = -1;
      _lastCount = -1;
      count = _monster.Count();
    }
  }
  if (count <= 0) {
    finger.Up(input);
    _lastCount = count;
    _target = -1;
    return;
  }
  const glm::vec2 marker = glm::vec2(aim->transform().position());
  if (_lastCount >= 0 && count != _lastCount) {
    // A stickman died or one more arrived: the one nearest the marker is chosen again (it may be
    // the same), which keeps the marker's way short.
    if (count < _lastCount) _sinceKill = 0;
    _target = -1;
  }
  _lastCount = count;
  if (_restLeft > 0) {
    --_restLeft;
    finger.Up(input);
    return;
  }
  if (_target < 0 || _target >= count) Pick(count, marker, random, skill, false);
  if (_target < 0) return;

  const glm::vec3 point = camera->WorldToScreenPoint(_monster.StickmanPosition(_target));
  if (point.z <= 0) {
    Pick(count, marker, random, skill, true);
    return;
  }
  if (++_sinceLook >= skill.reaim) {
    _goal = glm::vec2(point) + _error + RandomDisc(random, skill.jitter);
    _sinceLook = 0;
  }

  if (!finger.down()) {
    // Put down on the side away from the goal, leaving room to drag towards it.
    const glm::vec2 way = _goal - marker;
    const float length = glm::length(way);
    glm::vec2 at = screen * 0.5f - (length > 1 ? way / length : glm::vec2(0)) * screen * 0.4f;
    // Nearer the middle, where no button is kept off, until it is clear of them.
    for (int k = 0; k < 4 && view.KeepOff(at, margin); ++k) at = screen * 0.5f + (at - screen * 0.5f) * 0.6f;
    finger.Down(input, at);
    _holdLeft = random.Range(120, 360);
    return;
  }
  if (--_holdLeft <= 0) {
    finger.Up(input);
    _restLeft = skill.reaction + random.Range(0, 3 * skill.reaction + 1);
    return;
  }
  if (InputPlayer::scr && !InputPlayer::scr->isAim) {
    finger.Up(input);  // the press was not taken as aiming (during the jump): press again
    return;
  }
  if (++_sinceKill > skill.patience) Pick(count, marker, random, skill, true);

  const glm::vec2 scale(SettingsScript::mulX * SettingsScript::sens * aim->_aimSpeed,
                        SettingsScript::mulY * SettingsScript::sens * aim->_aimSpeed);
  if (scale.x <= 0 || scale.y <= 0) return;
  const glm::vec2 next = finger.position() + (_goal - marker) / scale * skill.follow;
  if (next.x < kEdge || next.y < kEdge || next.x > screen.x - kEdge || next.y > screen.y - kEdge ||
      view.KeepOff(next, margin)) {
    finger.Up(input);
    return;
  }
  finger.Move(input, next);
}

}  // namespace stickfall
