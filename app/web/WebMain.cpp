// Stickfall in the browser: the same game as the desktop window, on the page's canvas. The page
// (shell.html) has loaded the wasm and the packed assets, and save-sync.js has read the save
// folder back from the browser's storage, before main runs.
//
// The browser owns the frame loop: it calls Frame once per display refresh, and main returns while
// the game goes on. The page's address may ask for the autopilot (?autoplay=N plays N levels) and
// a starting level (?level=N on a fresh record, for measuring a late level); both exist for the
// browser test and for trying the game, the normal page plays as a person would.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/GameView.h"
#include "app/render/GlRenderer.h"
#include "app/web/BrowserDevice.h"
#include "app/window/ScreenViewport.h"
#include "app/window/SdlWindow.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/flow/GameManager.h"
#include "game/framework/GameSession.h"
#include "game/framework/SA.h"
#include "game/framework/SaveFile.h"
#include "game/framework/SettingsData.h"

namespace stickfall {
namespace {

// Where the page put the content and where save-sync.js mounted the browser's storage.
constexpr const char* kAssetsFolder = "/assets";
constexpr const char* kDataFolder = "/data";

// A whole number from the page's address ("?autoplay=1&level=29"), or `fallback`.
int AddressNumber(const char* name, int fallback) {
  char text[16] = {};
  const int found = EM_ASM_INT({
    const value = new URLSearchParams(location.search).get(UTF8ToString($0));
    if (value === null) return 0;
    stringToUTF8(value, $1, $2);
    return 1;
  }, name, text, static_cast<int>(sizeof text));
  if (found == 0) return fallback;
  const std::string digits(text);
  int value = fallback;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() && value >= 0 ? value
                                                                                     : fallback;
}

// Starts the record at a later level, as `stickfall save set level=N` would, but only on a
// record that has never been played: the address must not wind back a player's progress.
void StartRecordAt(int level) {
  SaveFile file(SaveFile::DefaultPath());
  SaveData record = file.Load();
  if (record.level != 0) return;
  record.level = level;
  file.Write(record);
}

class WebGame {
 public:
  bool Start() {
    EM_ASM(Module.stickfall.mainAt = performance.now());
    sf::Resources::SetRoot(kAssetsFolder);
    sf::DataFolder::SetOverride(kDataFolder);
    sf::DeviceServices::Install(&_device);
    if (const int level = AddressNumber("level", 0); level > 0) StartRecordAt(level - 1);
    _engine.random.Seed(static_cast<uint64_t>(AddressNumber("seed", 1)));
    _session = std::make_unique<GameSession>(_engine);
    // The page shows its own loading bar while the code and the content arrive and keeps it up
    // until the menu shows (shell.html). The boot scene's bar, which takes over a second to fill
    // whatever the load, would be a second bar after the first: here the boot scene covers the
    // screen in its plain loading colour instead, and the menu comes that much sooner. The
    // desktop keeps its bar.
    if (auto* settings = _engine.resources.Load<SettingsData>("SettingsData")) {
      settings->loadSettings.loadingStyle = LoadingStyle::black;
    }
    if (!_session->Start()) return false;

    if (!_window.Open(WindowOptions{})) return false;
    // SDL's window listens for beforeunload to announce the app's end, which this game does not
    // read; a beforeunload listener keeps a page out of some browsers' back-forward cache. The
    // save needs none: save-sync.js writes it when the page is hidden or left.
    emscripten_set_beforeunload_callback(nullptr, nullptr);
    _renderer = std::make_unique<GlRenderer>(_engine);
    if (!_renderer->Init()) return false;
    FitScreen(_window.drawableSize());
    _engine.AddSystem(*_renderer);
    ForwardInput();

    if (const int levels = AddressNumber("autoplay", 0); levels > 0) {
      AutoplayRequest request;
      request.requested = true;
      request.levels = levels;
      request.seed = static_cast<uint64_t>(AddressNumber("seed", 1));
      std::string error;
      if (!_autopilot.emplace(_engine, request).Prepare(error)) {
        sf::Log::Error("autoplay: " + error);
        return false;
      }
      _session->input.AddSource(*_autopilot);
    }
    _lastFrame = emscripten_get_now();
    return true;
  }

  void Frame() {
    _window.PumpEvents(_sink);
    const double now = emscripten_get_now();
    // A tab in the background gets no frames; coming back must not count as one long frame
    // (the engine clamps a frame's time as well, this keeps the clock honest for the page).
    const double seconds = std::min((now - _lastFrame) / 1000.0, 0.25);
    _lastFrame = now;
    _engine.Step(seconds);
    ++_frames;
    Report();
    if (_engine.quitRequested) {
      // A page cannot close itself: the game says it is over and stops drawing.
      EM_ASM({ if (Module.onGameEnded) Module.onGameEnded(); });
      emscripten_cancel_main_loop();
    }
  }

 private:
  void FitScreen(glm::ivec2 drawable) {
    _session->screen.SetSize(drawable.x, drawable.y);
    _renderer->SetViewport(
        ScreenViewport::Fit({_session->screen.width(), _session->screen.height()}, drawable));
  }

  void ForwardInput() {
    sf::Input* input = &_session->input;
    GlRenderer* renderer = _renderer.get();
    _sink.onPointerButton = [input, renderer](int id, bool down, glm::vec2 position) {
      const glm::vec2 point = renderer->viewport().ToScreen(position);
      if (down) {
        input->PointerDown(id, point);
      } else {
        input->PointerUp(id, point);
      }
    };
    _sink.onPointerMove = [input, renderer](int id, glm::vec2 position) {
      input->PointerMove(id, renderer->viewport().ToScreen(position));
    };
    _sink.onKey = [input](sf::Key key, bool down) {
      if (down) {
        input->KeyDown(key);
      } else {
        input->KeyUp(key);
      }
    };
    _sink.onResize = [this](glm::ivec2 drawable) { FitScreen(drawable); };
  }

  // The page can read how far the game is (game-state.js): the frame count every frame, the rest
  // when it changes. The start button's place is in the page's own pixels, so a test can tap it
  // with real input events, and with it whether a tap there reaches the button now, or else what
  // takes it (the scene's fade, a panel over the menu), as a person would find by tapping.
  void Report() {
    // A new scene: the element last seen over the button is gone, and another may take its place.
    if (_view.Refresh()) _underKnown = false;
    GameManager* game = GameManager::instance.Get();
    const int mode = game != nullptr ? static_cast<int>(game->gameMode) : -1;
    const bool startShown = _view.ready() && _view.start.Shown();
    glm::vec2 start(0);
    const sf::Graphic* under = nullptr;
    if (startShown) {
      start = ToPage(_view.start.Centre());
      under = sf::Canvas::RaycastAll(_view.start.Centre());
    }
    const int level = SA::SaveData.level;
    const bool savePending = SA::Hide::savePending();
    const bool changed = mode != _mode || level != _level || startShown != _startShown ||
                         savePending != _savePending ||
                         !_underKnown || under != _under ||
                         glm::any(glm::greaterThan(glm::abs(start - _start), glm::vec2(0.5f)));
    if (!_underKnown || under != _under) {
      _reachable = under != nullptr && PartOf(*under, *_view.start.object);
      _underPath = under != nullptr ? under->gameObject().HierarchyPath() : "";
      _underKnown = true;
    }
    _mode = mode;
    _level = level;
    _savePending = savePending;
    _startShown = startShown;
    _start = start;
    _under = under;
    EM_ASM(Module.stickfallReport($0, $1, $2, $3, $4, $5, $6, $7, $8, $9),
           static_cast<double>(_frames), changed ? 1 : 0, mode, level, savePending ? 1 : 0,
           startShown ? 1 : 0, start.x, start.y, _reachable ? 1 : 0, _underPath.c_str());
  }

  static bool PartOf(const sf::Graphic& graphic, const sf::SceneObject& button) {
    const sf::Transform& at = graphic.gameObject().transform();
    return &at == &button.transform() || at.IsChildOf(button.transform());
  }

  // A screen point (pixels from the bottom-left) as a point of the page (CSS pixels from the
  // canvas's top-left corner).
  glm::vec2 ToPage(glm::vec2 screenPoint) const {
    const ScreenViewport& view = _renderer->viewport();
    const glm::vec2 drawable =
        glm::vec2(view.origin) + screenPoint * glm::vec2(view.size) / glm::vec2(view.screenSize);
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const float perCss = cssWidth > 0 ? static_cast<float>(view.drawableSize.x / cssWidth) : 1.0f;
    return {drawable.x / perCss, static_cast<float>(cssHeight) - drawable.y / perCss};
  }

  BrowserDevice _device;
  sf::Engine _engine;
  std::unique_ptr<GameSession> _session;
  SdlWindow _window;
  std::unique_ptr<GlRenderer> _renderer;
  WindowEventSink _sink;
  std::optional<Autopilot> _autopilot;
  GameView _view;
  double _lastFrame = 0;
  uint64_t _frames = 0;
  int _mode = -2;
  int _level = -1;
  bool _savePending = false;
  bool _startShown = false;
  glm::vec2 _start{0};
  // The element a tap on the start button reaches, known once looked at in the scene.
  const sf::Graphic* _under = nullptr;
  bool _underKnown = false;
  bool _reachable = false;
  std::string _underPath;
};

void Frame(void* game) { static_cast<WebGame*>(game)->Frame(); }

}  // namespace
}  // namespace stickfall

// The page is being hidden or left (save-sync.js calls this). A page that is hidden may never get
// another frame: the browser discards it, or the person closes it, and coins earned in the last
// half second of play are still waiting for the frame that writes them. They are written now, and
// the rename into the save folder starts the sync to the browser's storage while the page can
// still run it. The browser calls this between frames, never inside the engine's step, so the
// record is whole; with nothing waiting it writes nothing. The page's readout follows at once, as
// no frame may come to report it.
extern "C" EMSCRIPTEN_KEEPALIVE void stickfall_write_waiting_save() {
  stickfall::SA::Hide::FlushSave();
  EM_ASM(Module.stickfall.savePending = $0 !== 0, stickfall::SA::Hide::savePending() ? 1 : 0);
}

int main() {
  // Lives as long as the page: the browser calls its frames after main has returned.
  auto* game = new stickfall::WebGame();
  if (!game->Start()) {
    EM_ASM({ if (Module.onGameFailed) Module.onGameFailed(); });
    return 1;
  }
  emscripten_set_main_loop_arg(stickfall::Frame, game, 0, false);
  return 0;
}
