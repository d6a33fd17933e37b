#include "app/monkey/Monkey.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Camera.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/SettingsScript.h"
#include "game/framework/SA.h"
#include "game/merge/CellObject.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeManager.h"

namespace stickfall {
namespace {

// Its own stream of the run's seed, apart from the game's and the autopilot's.
constexpr uint64_t kOwnStream = 0x6a09e667f3bcc909ull;
// How often the wall clock is read for --minutes.
constexpr uint64_t kClockFrames = 256;
// Fingers: the window's touches are 1 and up (0 is the mouse, 9 the autopilot's).
constexpr int kFinger = 1;
constexpr int kSecondFinger = 2;
// Twenty minutes of game time on the same screens, whatever is pressed, is a wedged game: every
// panel has a button out of it, and a level ends once its monsters reach the avatar.
constexpr uint64_t kWedgedFrames = 20 * 60 * 60;

bool Shown(PanelType type) {
  const PanelManager* panels = PanelManager::manager.Get();
  return panels != nullptr && panels->Shown(type);
}

// A piece's pick-up point on screen: half way up it, as a player presses it.
bool PressPoint(const CellObject& piece, glm::vec2& at) {
  const sf::Camera* camera = sf::Camera::main();
  if (camera == nullptr) return false;
  const glm::vec3 point = camera->WorldToScreenPoint(piece.transform().TransformPoint({0, 0.5f, 0}));
  if (point.z <= 0) return false;
  at = glm::vec2(point);
  return true;
}

}  // namespace

const char* Monkey::ScreenName(Screen screen) {
  switch (screen) {
    case Screen::boot: return "boot";
    case Screen::menu: return "menu";
    case Screen::board: return "board";
    case Screen::shoot: return "shoot";
    case Screen::win: return "win";
    case Screen::lose: return "lose";
    case Screen::settings: return "settings";
    case Screen::dev: return "dev";
    case Screen::weapon: return "weapon";
    case Screen::alert: return "alert";
    case Screen::count: break;
  }
  return "?";
}

Monkey::Monkey(sf::Engine& engine, const MonkeyRequest& request)
    : _engine(engine),
      _request(request),
      _random(request.seed ^ kOwnStream),
      _started(std::chrono::steady_clock::now()) {
  sf::DeviceServices::Install(&_device);
}

Monkey::~Monkey() { sf::DeviceServices::Install(nullptr); }

void Monkey::Emit(uint64_t frame, sf::Input& input) {
  if (!_attached) {
    _attached = true;
    _firstFrame = frame;
  } else {
    ++_frames;
    CheckFrame(frame - 1);
  }
  if (failed()) return;
  if (_request.minutes > 0 && _frames % kClockFrames == 0) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - _started;
    if (elapsed.count() >= _request.minutes * 60) _engine.quitRequested = true;
  }
  if (!_request.checkOnly) {
    if (const sf::Screen* screen = _engine.FindSystem<sf::Screen>()) {
      _screen = glm::vec2(static_cast<float>(screen->width()), static_cast<float>(screen->height()));
    }
    if (_script.remaining() == 0 && frame >= _nextGesture) {
      _script = sf::ScriptedInput();  // a fresh script per gesture: the played ones are not kept
      Plan(frame);
    }
    _script.Emit(frame, input);
  }
  _panels = PanelManager::manager.Get();
}

void Monkey::CheckFrame(uint64_t frame) {
  CountScreens();
  std::string problem = _checks.Check(_engine);
  if (problem.empty() && _frames - _screensChanged > kWedgedFrames) {
    problem = "wedged: the same screens (";
    for (size_t k = 0; k < _shown.size(); ++k) {
      if (_shown[k]) problem += std::string(problem.back() == '(' ? "" : ", ") + ScreenName(static_cast<Screen>(k));
    }
    problem += ") for " + std::to_string(kWedgedFrames) + " frames";
  }
  if (problem.empty()) return;
  _failure = problem;
  std::printf("monkey: failed at frame %llu, seed %llu: %s\n",
              static_cast<unsigned long long>(frame - _firstFrame),
              static_cast<unsigned long long>(_request.seed), problem.c_str());
  std::fflush(stdout);
  _engine.quitRequested = true;  // the run (and its recording) ends with the failing frame
}

void Monkey::Finish() {
  if (!_attached || failed()) return;
  ++_frames;
  CheckFrame(_engine.time.frameCount() - 1);
}

void Monkey::CountScreens() {
  std::array<bool, static_cast<size_t>(Screen::count)> now{};
  const auto set = [&now](Screen screen, bool on) { now[static_cast<size_t>(screen)] = on; };
  const bool game = GameManager::instance.Get() != nullptr;
  set(Screen::boot, !game);
  set(Screen::menu, Shown(PanelType::menu));
  bool dragging = false;
  if (const MergeManager* board = MergeManager::scr.Get()) {
    for (const sf::Ref<CellObject>& piece : board->objects) dragging = dragging || (piece && piece->dragging());
  }
  set(Screen::board, dragging);
  set(Screen::shoot, SA::IsGame());
  set(Screen::win, Shown(PanelType::win));
  set(Screen::lose, Shown(PanelType::lose));
  set(Screen::settings, Shown(PanelType::settings));
  set(Screen::dev, Shown(PanelType::dev));
  set(Screen::weapon, Shown(PanelType::weapon));
  set(Screen::alert, sf::DeviceServices::Current().currentAlert() != nullptr);
  for (size_t k = 0; k < now.size(); ++k) {
    if (now[k] && !_shown[k]) ++_visits[k];
  }
  if (now != _shown) _screensChanged = _frames;
  _shown = now;
}

std::string Monkey::Summary() const {
  std::string text = "monkey: " + std::to_string(_frames) + " frames, 1 seeds, screens visited";
  for (size_t k = 0; k < _visits.size(); ++k) {
    text += std::string(k == 0 ? " " : ", ") + ScreenName(static_cast<Screen>(k)) + " " +
            std::to_string(_visits[k]);
  }
  return text + ", save writes " + std::to_string(_checks.saveWrites()) + ", failures " +
         (failed() ? "1" : "0");
}

std::string Monkey::WarningLines() const {
  std::string text;
  for (const auto& [line, count] : _checks.warnings()) {
    text += "monkey: warning x" + std::to_string(count) + ": " + line + "\n";
  }
  for (const auto& [address, count] : _device.opened()) {
    text += "monkey: web address not opened x" + std::to_string(count) + ": " + address + "\n";
  }
  return text;
}

void Monkey::FindTargets() {
  sf::Scene& scene = _engine.scenes.activeScene();
  const std::vector<sf::Transform*>& roots = scene.rootTransforms();
  sf::SceneObject* marker = roots.empty() ? nullptr : &roots.front()->gameObject();
  if (&scene == _targetScene && _sceneMarker.Get() == marker && marker != nullptr) return;
  _targetScene = &scene;
  _sceneMarker = marker;
  _targets.clear();
  for (sf::Scene* each : {&scene, &_engine.scenes.persistentScene()}) {
    for (sf::Transform* root : each->rootTransforms()) {
      // Only the interface: a level's scene holds tens of thousands of bones besides.
      if (root->gameObject().GetComponent<sf::Canvas>() == nullptr) continue;
      std::vector<sf::IPointerClickHandler*> handlers;
      root->gameObject().GetComponentsInChildren(handlers, true);
      for (sf::IPointerClickHandler* handler : handlers) {
        auto* component = dynamic_cast<sf::Component*>(handler);
        if (component == nullptr) continue;
        ViewButton button;
        button.object = &component->gameObject();
        button.rect = component->GetComponent<sf::RectTransform>();
        if (button.rect) _targets.push_back(button);
      }
    }
  }
}

glm::vec2 Monkey::AnyPoint() {
  // Now and then a point off the glass: a mouse dragged out of the window reports those.
  const float margin = _random.Range(0, 50) == 0 ? 200.0f : 0.0f;
  return {_random.Range(-margin, _screen.x + margin), _random.Range(-margin, _screen.y + margin)};
}

glm::vec2 Monkey::InsideOf(const ViewButton& button) {
  glm::vec3 corners[4];
  button.rect->GetWorldCorners(corners);
  return {_random.Range(corners[0].x, corners[2].x), _random.Range(corners[0].y, corners[2].y)};
}

bool Monkey::BackKeyIsSafe() const {
  // The back key ends the game on the menu. It is safe where it closes a panel, or during play,
  // provided the panels are the ones seen at the last frame (a scene just loaded shows its menu
  // in this frame) and no press of this frame can bring the menu back first.
  const PanelManager* panels = PanelManager::manager.Get();
  if (panels == nullptr || panels != _panels || panels->allPanels.empty()) return false;
  if (panels->Shown(PanelType::menu)) return false;
  return panels->Shown(PanelType::settings) || panels->Shown(PanelType::dev) || SA::IsGame();
}

void Monkey::Plan(uint64_t frame) {
  FindTargets();
  const bool playing = SA::IsGame();
  const bool typing = sf::InputField::Focused() != nullptr;
  // Weights of the gestures, by what is on screen.
  enum Gesture { button, tap, piece, boardMove, drag, hold, key, idle, kinds };
  std::array<int, kinds> weight{};
  if (playing) {
    weight = {25, 6, 0, 0, 4, 45, 10, 10};
  } else {
    weight = {40, 8, 14, 18, 4, 4, typing ? 30 : 10, 6};
  }
  if (MergeManager::scr.Get() == nullptr) weight[piece] = weight[boardMove] = 0;
  int total = 0;
  for (const int w : weight) total += w;
  int pick = _random.Range(0, total);
  int gesture = 0;
  while (pick >= weight[static_cast<size_t>(gesture)]) pick -= weight[static_cast<size_t>(gesture++)];
  uint64_t end = frame;
  switch (gesture) {
    case button: end = TapButton(frame); break;
    case tap: end = TapAt(frame, AnyPoint(), kFinger); break;
    case piece: end = DragPiece(frame); break;
    case boardMove: end = BoardMove(frame); break;
    case drag: end = Drag(frame, AnyPoint(), AnyPoint(), _random.Range(1, 40), kFinger); break;
    case hold: end = Hold(frame, _random.Range(20, 240)); break;
    case key: end = PressKey(frame); break;
    default: end = frame + static_cast<uint64_t>(_random.Range(1, 90)); break;
  }
  // A pause before the next gesture: none at all (two taps in a row) to a second.
  _nextGesture = end + static_cast<uint64_t>(_random.Range(0, 4) == 0 ? 0 : _random.Range(1, 60));
}

uint64_t Monkey::TapButton(uint64_t frame) {
  std::vector<const ViewButton*> shown;
  for (const ViewButton& target : _targets) {
    if (target.Shown()) shown.push_back(&target);
  }
  if (shown.empty()) return TapAt(frame, AnyPoint(), kFinger);
  const ViewButton& target = *shown[static_cast<size_t>(_random.Range(0, static_cast<int>(shown.size())))];
  const glm::vec2 at = InsideOf(target);
  const int style = _random.Range(0, 10);
  if (style == 0) {
    // Pressed, then slid off before the release: no click.
    return Drag(frame, at, at + glm::vec2(_random.Range(-400.0f, 400.0f), _random.Range(-400.0f, 400.0f)),
                _random.Range(2, 12), kFinger);
  }
  if (style == 1) {
    // Two fingers on it in the same frame, or one tapping it twice quickly.
    _script.Down(frame, at, kFinger).Down(frame, InsideOf(target), kSecondFinger);
    _script.Up(frame + 1, at, kFinger).Up(frame + 1, at, kSecondFinger);
    return TapAt(frame + 2, at, kFinger);
  }
  return TapAt(frame, at, kFinger);
}

uint64_t Monkey::TapAt(uint64_t frame, const glm::vec2& at, int pointer) {
  // Most taps are a frame long; some are held a while (a long press).
  const int held = _random.Range(0, 6) == 0 ? _random.Range(2, 40) : _random.Range(0, 2);
  _script.Down(frame, at, pointer).Up(frame + static_cast<uint64_t>(held), at, pointer);
  return frame + static_cast<uint64_t>(held) + 1;
}

uint64_t Monkey::Drag(uint64_t frame, const glm::vec2& from, const glm::vec2& to, int frames,
                      int pointer) {
  _script.Down(frame, from, pointer);
  for (int step = 1; step <= frames; ++step) {
    const float share = static_cast<float>(step) / static_cast<float>(frames);
    _script.Move(frame + static_cast<uint64_t>(step), from + (to - from) * share, pointer);
  }
  // A dragged piece reads each frame's movement a frame late: a last stir hands it the rest.
  const uint64_t last = frame + static_cast<uint64_t>(frames) + 1;
  _script.Move(last, to + glm::vec2(1, 0), pointer);
  if (_random.Range(0, 8) == 0) {
    // A second finger comes down and up while the first one drags.
    const uint64_t at = frame + static_cast<uint64_t>(_random.Range(0, frames + 1));
    const glm::vec2 point = AnyPoint();
    _script.Down(at, point, kSecondFinger).Up(at + static_cast<uint64_t>(_random.Range(0, 5)), point, kSecondFinger);
  }
  _script.Up(last + 1, to + glm::vec2(1, 0), pointer);
  return last + 2;
}

uint64_t Monkey::DragPiece(uint64_t frame) {
  const MergeManager* board = MergeManager::scr.Get();
  if (board == nullptr) return frame;
  std::vector<const GridCell*> cells;
  for (const sf::Ref<GridCell>& cell : board->cells) {
    if (cell) cells.push_back(cell.Get());
  }
  if (board->selectedCell) cells.push_back(board->selectedCell.Get());
  std::vector<const CellObject*> pieces;
  for (const GridCell* cell : cells) {
    const CellObject* piece = cell->cellObject.Get();
    if (piece != nullptr && piece->gameObject().activeInHierarchy()) pieces.push_back(piece);
  }
  if (pieces.empty() || cells.empty()) return TapAt(frame, AnyPoint(), kFinger);
  const CellObject& piece = *pieces[static_cast<size_t>(_random.Range(0, static_cast<int>(pieces.size())))];
  glm::vec2 from;
  if (!PressPoint(piece, from)) return TapAt(frame, AnyPoint(), kFinger);
  // Most drags carry the piece to a cell: the piece follows the finger's movement scaled into
  // the board, so the finger's way is worked out from the cells' places. Some go anywhere.
  glm::vec2 to = AnyPoint();
  const GridCell& goal = *cells[static_cast<size_t>(_random.Range(0, static_cast<int>(cells.size())))];
  const sf::Transform* parent = piece.transform().parent();
  const glm::vec2 perPixel(SettingsScript::mulX * SettingsScript::sens * board->slipMultiplier,
                           SettingsScript::mulY * SettingsScript::sens * board->slipMultiplier);
  if (_random.Range(0, 4) != 0 && parent != nullptr && perPixel.x > 0 && perPixel.y > 0) {
    const glm::vec3 way =
        parent->InverseTransformPoint(goal.transform().position()) - piece.transform().localPosition();
    to = from + glm::vec2(way.x / perPixel.x, way.z / perPixel.y);
  }
  return Drag(frame, from, to, _random.Range(2, 30), kFinger);
}

uint64_t Monkey::BoardMove(uint64_t frame) {
  // The move a player would make next (buy, merge, arm, start), so the board grows and new
  // weapons are unlocked often enough to see their screens.
  _view.Refresh();
  if (!_view.ready()) return TapButton(frame);
  _boardPlayer.Reset();
  const BoardPlayer::Plan plan = _boardPlayer.Next(_view, true);
  switch (plan.action) {
    case BoardPlayer::Action::Buy:
    case BoardPlayer::Action::Start:
      return TapAt(frame, plan.from, kFinger);
    case BoardPlayer::Action::Merge:
    case BoardPlayer::Action::Arm:
      return Drag(frame, plan.from, plan.to, _random.Range(6, 20), kFinger);
    case BoardPlayer::Action::None:
      break;
  }
  return TapButton(frame);
}

uint64_t Monkey::Hold(uint64_t frame, int frames) {
  // A finger down and wandering, as when aiming: steps of a few pixels, now and then a jump.
  glm::vec2 at = AnyPoint();
  _script.Down(frame, at, kFinger);
  for (int step = 1; step <= frames; ++step) {
    if (_random.Range(0, 3) == 0) continue;  // frames without movement
    at += glm::vec2(_random.Range(-30.0f, 30.0f), _random.Range(-30.0f, 30.0f));
    if (_random.Range(0, 100) == 0) at = AnyPoint();
    at = glm::clamp(at, glm::vec2(0), _screen);
    _script.Move(frame + static_cast<uint64_t>(step), at, kFinger);
    if (_random.Range(0, 200) == 0) TapAt(frame + static_cast<uint64_t>(step), AnyPoint(), kSecondFinger);
  }
  const uint64_t last = frame + static_cast<uint64_t>(frames) + 1;
  _script.Up(last, at, kFinger);
  return last + 1;
}

uint64_t Monkey::PressKey(uint64_t frame) {
  sf::Key key = sf::Key::None;
  const bool typing = sf::InputField::Focused() != nullptr;
  const int kind = _random.Range(0, 10);
  if (typing && kind < 6) {
    // Digits most of all in a focused field (the level field), then its editing keys.
    const int pick = _random.Range(0, 13);
    key = pick < 10 ? static_cast<sf::Key>(static_cast<int>(sf::Key::Num0) + pick)
          : pick == 10 ? sf::Key::Backspace
                       : sf::Key::Return;
  } else if (kind < 4) {
    key = sf::Key::Space;  // reloads the magazine in play
  } else if (kind < 6) {
    key = sf::Key::Escape;
  } else {
    key = static_cast<sf::Key>(_random.Range(1, sf::kKeyCount));
  }
  if (key == sf::Key::Escape && !BackKeyIsSafe()) key = sf::Key::Space;
  const uint64_t held = static_cast<uint64_t>(_random.Range(0, 10));
  _script.KeyDown(frame, key).KeyUp(frame + held, key);
  return frame + held + 1;
}

}  // namespace stickfall
