// The inspector overlay in a window with no screen (SDL's offscreen driver): it draws over the
// game, and the pointer it is given while it is hovered never reaches the game, while the game
// keeps every press that began outside it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/inspector/InspectorOverlay.h"
#include "app/window/ScreenViewport.h"
#include "app/window/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {
namespace {

class InspectorOverlayTest : public ::testing::Test {
 protected:
  InspectorOverlayTest() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    engine.CreateObject("Main Camera");
    engine.CreateObject("Level")->transform();
    engine.CreateObject("Enemy", &engine.CreateObject("Wave")->transform());
  }

  bool Open() {
    WindowOptions options;
    options.vSyncCount = 0;
    if (!window.Open(options)) return false;
    overlay = std::make_unique<InspectorOverlay>(engine, window.sdlWindow(), window.glContext(), true);
    sink.onEvent = [this](const SDL_Event& event) { return overlay->HandleEvent(event); };
    sink.onPointerButton = [this](int, bool down, glm::vec2 position) {
      game.push_back(std::string(down ? "down " : "up ") + std::to_string(int(position.x)) + " " +
                     std::to_string(int(position.y)));
    };
    sink.onPointerMove = [this](int, glm::vec2) { ++gameMoves; };
    return true;
  }
  ~InspectorOverlayTest() override { overlay.reset(); }

  // One frame of the front end: events, the game's picture (black here), the overlay over it.
  void Frame() {
    window.PumpEvents(sink);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    engine.Step(1.0 / 60.0);
    const glm::ivec2 size = window.drawableSize();
    overlay->Draw(ScreenViewport::Fit(size, size), 1.0 / 60.0);
    glFinish();
    window.Present();
  }
  // Window coordinates, from the top-left as SDL gives them.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
      event.motion.windowID = SDL_GetWindowID(window.sdlWindow());
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
      event.button.windowID = SDL_GetWindowID(window.sdlWindow());
    }
    SDL_PushEvent(&event);
  }
  void Key(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.keysym.sym = key;
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&event);
    }
  }
  // Pixels brighter than the game's black within a rectangle of window coordinates.
  int LitPixels(int x0, int y0, int x1, int y1) {
    const glm::ivec2 size = window.drawableSize();
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = &pixels[(static_cast<size_t>(size.y - 1 - y) * size.x + x) * 4];
        if (p[0] > 90 || p[1] > 90 || p[2] > 90) ++lit;
      }
    }
    return lit;
  }

  sf::Engine engine;
  SdlWindow window;
  std::unique_ptr<InspectorOverlay> overlay;
  WindowEventSink sink;
  std::vector<std::string> game;  // the presses and releases that reached the game
  int gameMoves = 0;
};

TEST_F(InspectorOverlayTest, DrawsOverTheGameAndKeepsThePointerItIsGivenWhileHovered) {
  ASSERT_TRUE(Open());
  Frame();
  Frame();
  // The panel (top left, over half the height) is drawn; the game below it is untouched.
  EXPECT_GT(LitPixels(0, 0, 200, 200), 200);
  EXPECT_EQ(LitPixels(0, 560, 405, 720), 0);

  // A click and a drag on the panel stay with the overlay.
  Mouse(SDL_MOUSEMOTION, 60, 120);
  Mouse(SDL_MOUSEBUTTONDOWN, 60, 120);
  Frame();
  Mouse(SDL_MOUSEMOTION, 300, 650);  // dragged off the panel: still the overlay's press
  Mouse(SDL_MOUSEBUTTONUP, 300, 650);
  Frame();
  EXPECT_TRUE(game.empty()) << game.front();
  EXPECT_EQ(gameMoves, 0);

  // A press that begins in the game is the game's, released over the panel or not.
  Mouse(SDL_MOUSEMOTION, 200, 650);
  Mouse(SDL_MOUSEBUTTONDOWN, 200, 650);
  Frame();
  Mouse(SDL_MOUSEMOTION, 60, 120);
  Mouse(SDL_MOUSEBUTTONUP, 60, 120);
  Frame();
  EXPECT_EQ(game, (std::vector<std::string>{"down 200 70", "up 60 600"}));
  EXPECT_EQ(gameMoves, 2);

  // F1 closes it: nothing is drawn, and the same place belongs to the game again.
  game.clear();
  Key(SDLK_F1);
  Frame();
  Frame();
  EXPECT_FALSE(overlay->open());
  EXPECT_EQ(LitPixels(0, 0, 405, 720), 0);
  Mouse(SDL_MOUSEBUTTONDOWN, 60, 120);
  Mouse(SDL_MOUSEBUTTONUP, 60, 120);
  Frame();
  EXPECT_EQ(game, (std::vector<std::string>{"down 60 600", "up 60 600"}));
}

TEST_F(InspectorOverlayTest, AReleaseBuildsSettingsKeepItShut) {
  SettingsData release;
  release.releaseSettings.buildType = BuildType::release;
  struct Restore {
    ~Restore() { SA::Settings = nullptr; }
  } restore;
  SA::Settings = &release;
  ASSERT_TRUE(Open());  // asked to open at once
  Frame();
  EXPECT_FALSE(overlay->open());
  Key(SDLK_F1);
  Frame();
  EXPECT_FALSE(overlay->open());
  EXPECT_EQ(LitPixels(0, 0, 405, 720), 0);
  Mouse(SDL_MOUSEBUTTONDOWN, 60, 120);
  Mouse(SDL_MOUSEBUTTONUP, 60, 120);
  Frame();
  EXPECT_EQ(game.size(), 2u);  // the whole window is the game's
}

}  // namespace
}  // namespace stickfall
