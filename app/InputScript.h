#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sf {
class ScriptedInput;
}

namespace stickfall {

// Pointer input written in a text file, one action a line, timed by the run's frame number (the
// same numbers as --screenshot), so a run in the window or headless can be played without hands:
//
//   # tap start, then hold and drag
//   30 press 300 90
//   31 release
//   60 press 200 400
//   90 move 260 520
//   150 release
//
// Positions are the game screen's pixels from its bottom-left corner, as the game's input sees
// them. `release` without a position lets go where the pointer last was. Frames may repeat but
// never go back, a press must be released before the next one, and a release needs a press: a
// file that breaks one of these is refused at its first bad line, so a typo never plays as
// something else.
class InputScript {
 public:
  enum class Kind : uint8_t { Press, Move, Release };
  struct Action {
    uint64_t frame = 0;
    Kind kind = Kind::Press;
    glm::vec2 position{0};
  };

  // False, with error() naming the line, at the first bad line; the actions are then empty.
  bool Read(std::string_view text);
  // Read() of a file's text; error() starts with the file's path.
  bool Load(const std::filesystem::path& path);

  // Adds the actions to `script` (the mouse, pointer 0), the file's frame 0 being the engine's
  // frame `firstFrame`.
  void AddTo(sf::ScriptedInput& script, uint64_t firstFrame) const;

  const std::vector<Action>& actions() const { return _actions; }
  const std::string& error() const { return _error; }

 private:
  std::vector<Action> _actions;
  std::string _error;
};

}  // namespace stickfall
