#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace sf {

// Pointer and key actions timed by frame number (the engine's frame count), never by wall time,
// so a script, a replay or the autopilot plays the same on every machine. Actions of one frame
// happen in the order they were added; an action added for a frame already past happens at the
// next frame.
//
//   ScriptedInput script;
//   script.Drag(10, {540, 600}, {740, 600}, 20).Tap(40, {540, 300}).PressKey(50, Key::Space);
//   input.AddSource(script);
class ScriptedInput : public InputSource {
 public:
  enum class Kind : uint8_t { Down, Move, Up, KeyDown, KeyUp };
  struct Action {
    uint64_t frame = 0;
    Kind kind = Kind::Down;
    int pointer = 0;
    glm::vec2 position{0};
    Key key = Key::None;
  };

  ScriptedInput& Down(uint64_t frame, const glm::vec2& position, int pointer = 0);
  ScriptedInput& Move(uint64_t frame, const glm::vec2& position, int pointer = 0);
  ScriptedInput& Up(uint64_t frame, const glm::vec2& position, int pointer = 0);
  ScriptedInput& KeyDown(uint64_t frame, Key key);
  ScriptedInput& KeyUp(uint64_t frame, Key key);
  // Down at `frame`, up at the next frame.
  ScriptedInput& Tap(uint64_t frame, const glm::vec2& position, int pointer = 0);
  ScriptedInput& PressKey(uint64_t frame, Key key);
  // Down at `frame` on `from`; one even step towards `to` in each of the next `frames` frames;
  // up on `to` in the frame after the last step.
  ScriptedInput& Drag(uint64_t frame, const glm::vec2& from, const glm::vec2& to, int frames,
                      int pointer = 0);

  void Emit(uint64_t frame, Input& input) override;
  // Actions not yet played.
  size_t remaining() const { return _actions.size() - _next; }
  const std::vector<Action>& actions() const { return _actions; }

 private:
  ScriptedInput& Add(const Action& action);

  std::vector<Action> _actions;  // sorted by frame, insertion order kept within a frame
  size_t _next = 0;
};

}  // namespace sf
