/*
 * Builds a timeline of input actions and plays it into Input frame by frame. The builder calls all
 * end in Add, which keeps the unplayed part of the list sorted by frame. Emit walks the list with
 * a cursor that only moves forward, so played actions stay in the list but do not run again.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace sf {

// Searches only from _next on, so an action for a frame already past lands among the unplayed ones
// and still gets its turn.
ScriptedInput& ScriptedInput::Add(const Action& action) {
  // Insert after every action of the same or an earlier frame: the order within a frame is the
  // order of adding, whatever order the frames were added in.
  auto at = std::upper_bound(
      _actions.begin() + static_cast<std::ptrdiff_t>(_next), _actions.end(), action.frame,
      [](uint64_t frame, const Action& other) { return frame < other.frame; });
  _actions.insert(at, action);
  return *this;
}

ScriptedInput& ScriptedInput::Down(uint64_t frame, const glm::vec2& position, int pointer) {
  return Add({frame, Kind::Down, pointer, position, Key::None});
}
ScriptedInput& ScriptedInput::Move(uint64_t frame, const glm::vec2& position, int pointer) {
  return Add({frame, Kind::Move, pointer, position, Key::None});
}
ScriptedInput& ScriptedInput::Up(uint64_t frame, const glm::vec2& position, int pointer) {
  return Add({frame, Kind::Up, pointer, position, Key::None});
}
ScriptedInput& ScriptedInput::KeyDown(uint64_t frame, Key key) {
  return Add({frame, Kind::KeyDown, 0, {}, key});
}
ScriptedInput& ScriptedInput::KeyUp(uint64_t frame, Key key) {
  return Add({frame, Kind::KeyUp, 0, {}, key});
}

ScriptedInput& ScriptedInput::Tap(uint64_t frame, const glm::vec2& position, int pointer) {
  return Down(frame, position, pointer).Up(frame + 1, position, pointer);
}

ScriptedInput& ScriptedInput::PressKey(uint64_t frame, Key key) {
  return KeyDown(frame, key).KeyUp(frame + 1, key);
}

ScriptedInput& ScriptedInput::Drag(uint64_t frame, const glm::vec2& from, const glm::vec2& to,
                                   int frames, int pointer) {
  Down(frame, from, pointer);
  // Zero or negative `frames` skips the loop, and with it the division by `steps`; the pointer
  // then goes up on `to` one frame after the press.
  const int steps = std::max(frames, 0);
  for (int step = 1; step <= steps; ++step) {
    // For a drag of 20 frames from frame 10, step 5 moves at frame 15 with t = 0.25, and the
    // release comes at frame 31.
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    Move(frame + static_cast<uint64_t>(step), from + (to - from) * t, pointer);
  }
  return Up(frame + static_cast<uint64_t>(steps) + 1, to, pointer);
}

void ScriptedInput::Emit(uint64_t frame, Input& input) {
  // Comparing with <= also plays actions whose frame number was skipped or added late.
  while (_next < _actions.size() && _actions[_next].frame <= frame) {
    const Action& action = _actions[_next++];
    switch (action.kind) {
      case Kind::Down: input.PointerDown(action.pointer, action.position); break;
      case Kind::Move: input.PointerMove(action.pointer, action.position); break;
      case Kind::Up: input.PointerUp(action.pointer, action.position); break;
      case Kind::KeyDown: input.KeyDown(action.key); break;
      case Kind::KeyUp: input.KeyUp(action.key); break;
    }
  }
}

}  // namespace sf
