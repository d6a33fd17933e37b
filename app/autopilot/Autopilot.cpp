#include "app/autopilot/Autopilot.h"

#include <cstdio>

#include "app/autopilot/LevelOutcome.h"
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/services/Screen.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/framework/SA.h"

namespace stickfall {
namespace {

// The autopilot's generator is seeded apart from the game's, so the two never draw the same
// numbers even though both come from the run's one seed.
constexpr uint64_t kOwnStream = 0x9e3779b97f4a7c15ull;

// A finished run that could not reach the menu for this long ends anyway.
constexpr uint64_t kQuitFrames = 60 * 60;

// A result panel is looked at before its button is pressed, as a person does: its pop-in (about
// half a second) and a second more. The level's seconds end at the result, so this changes no
// attempt's seconds; a picture of the panel has that long to catch it.
constexpr int kResultLookFrames = 90;

}  // namespace

Autopilot::Autopilot(sf::Engine& engine, const AutoplayRequest& request)
    : _engine(engine),
      _request(request),
      _skill(Skill::From(request.skill)),
      _random(request.seed ^ kOwnStream),
      _tracker(_request, &_csv) {}

bool Autopilot::Prepare(std::string& error) {
  if (_request.csvPath.empty()) return true;
  return _csv.Open(_request.csvPath, error);
}

void Autopilot::Tap(const glm::vec2& at) {
  _finger.StartTap(at);
  _wait = _skill.reaction;
}

void Autopilot::Drag(const glm::vec2& from, const glm::vec2& to) {
  _finger.StartDrag(from, to, _skill.dragFrames);
  _wait = _skill.reaction;
}

void Autopilot::Emit(uint64_t /*frame*/, sf::Input& input) {
  if (_escapeHeld) {
    input.KeyUp(sf::Key::Escape);
    _escapeHeld = false;
  }
  if (_view.Refresh()) {
    _board.Reset();
    _shooter.Reset();
    _wait = _skill.reaction + 20;  // the new scene settles (its loading fade) before the first move
    if (_request.memory) {
      // On the scene's first frame, before the level builds its wave: what earlier levels left
      // behind shows here as a rise from one load to the next.
      std::printf("scene loaded: level %d, %zu live objects, %.1f MB resident\n",
                  SA::SaveData.level + 1, static_cast<size_t>(sf::ObjectTable::LiveCount()),
                  ResidentMegabytes());
      std::fflush(stdout);
    }
  }
  _tracker.Observe(_engine, _board.merges());
  if (finished() && ++_finishedFrames > kQuitFrames) _engine.quitRequested = true;
  if (_finger.busy()) {
    _finger.Step(input);
    return;
  }
  if (SA::IsGame()) {
    const sf::Screen* screen = _engine.FindSystem<sf::Screen>();
    if (screen == nullptr) return;
    const glm::vec2 size(static_cast<float>(screen->width()), static_cast<float>(screen->height()));
    if (size.y != _skillHeight) {  // the window may be resized
      _skillHeight = size.y;
      _aimSkill = _skill.Scaled(size.y);
    }
    _shooter.Step(input, _finger, _aimSkill, _random, size, _view);
    return;
  }
  _finger.Up(input);
  const bool result = _view.ready() && (_view.next.Shown() || _view.retry.Shown());
  _resultFrames = result ? _resultFrames + 1 : 0;
  if (_wait > 0) {
    --_wait;
    return;
  }
  if (!_view.ready()) return;

  // Panels that wait for a tap: the new weapon's screen, then the results.
  for (const ViewButton* button : {&_view.weaponClose, &_view.next, &_view.retry}) {
    if (button->Shown()) {
      if (button != &_view.weaponClose && _resultFrames < kResultLookFrames) return;
      Tap(button->Centre());
      return;
    }
  }
  const PanelManager* panels = PanelManager::manager.Get();
  const GameManager* game = GameManager::instance.Get();
  if (panels == nullptr || game == nullptr || !panels->Shown(PanelType::menu) ||
      game->gameMode != GameManager::GameMode::mergeMode) {
    return;
  }
  if (finished()) {
    input.KeyDown(sf::Key::Escape);  // the phone's back gesture: on the menu it ends the game
    _escapeHeld = true;
    _wait = _skill.reaction;
    return;
  }
  if (_view.tapToStart.Shown()) {
    Tap(_view.tapToStart.Centre());
    return;
  }
  MergePhase();
}

void Autopilot::MergePhase() {
  const BoardPlayer::Plan plan = _board.Next(_view, !_request.noMerge);
  switch (plan.action) {
    case BoardPlayer::Action::Buy:
      Tap(plan.from);
      return;
    case BoardPlayer::Action::Merge:
    case BoardPlayer::Action::Arm:
      Drag(plan.from, plan.to);
      return;
    case BoardPlayer::Action::Start:
      if (_view.start.Shown()) Tap(_view.start.Centre());
      return;
    case BoardPlayer::Action::None:
      return;
  }
}

}  // namespace stickfall
