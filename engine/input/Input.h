#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace sf {

class Engine;

// One pointer: the mouse, or one finger. Positions are pixels from the bottom-left corner.
struct PointerState {
  int id = 0;
  bool inUse = false;
  bool held = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame (a tap within one frame is pressed and released)
  bool primary = false;
  glm::vec2 position{0};
  glm::vec2 previousPosition{0};  // at the end of the last frame
  glm::vec2 pressPosition{0};
};

// Pointer and keyboard state, per frame. Sources (the window front end, a script) hand in raw
// events at any time; step 1 of the frame applies them in order, so what the game reads stays the
// same for the whole frame.
//
// The primary pointer is the one that went down while no other was held (the mouse, or the first
// finger); it stays primary until it is released, and while it is up no other pointer becomes
// primary until every pointer is up. A pointer's slot is kept for the frame of its release and
// freed at the next frame, so "released this frame" can be read.
class Input : public EngineSystem {
 public:
  static constexpr int kMaxPointers = 10;
  static constexpr int kMaxEventsPerFrame = 256;

  explicit Input(Engine& engine);

  // --- raw events, applied at the next sample ---
  void PointerDown(int id, const glm::vec2& position);
  void PointerMove(int id, const glm::vec2& position);
  void PointerUp(int id, const glm::vec2& position);
  void KeyDown(Key key);
  void KeyUp(Key key);

  void AddSource(InputSource& source);
  void RemoveSource(InputSource& source);
  // One recorder at a time (nullptr: none); it is told of every event applied from here on.
  void SetRecorder(InputRecorder* recorder) { _recorder = recorder; }

  // --- read by the game ---
  bool primaryPressed() const { return _primaryPressed; }
  bool primaryHeld() const { return _primaryHeld; }
  bool primaryReleased() const { return _primaryReleased; }
  // The primary pointer's position, or its last one while none is primary.
  glm::vec2 pointerPosition() const { return _pointerPosition; }
  // Any key or pointer held.
  bool anyHeld() const { return _keysHeld.any() || _anyPointerHeld; }
  bool keyPressed(Key key) const { return _keysPressed[Index(key)]; }
  bool keyHeld(Key key) const { return _keysHeld[Index(key)]; }
  bool keyReleased(Key key) const { return _keysReleased[Index(key)]; }
  // Every slot; read those with inUse.
  std::span<const PointerState> pointers() const { return _pointers; }
  const PointerState* FindPointer(int id) const;

  void SampleInput() override;

 private:
  using Kind = InputEvent::Kind;
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  void Queue(const InputEvent& event);
  void Apply(const InputEvent& event);
  PointerState* Slot(int id);

  Engine& _engine;
  std::vector<InputSource*> _sources;
  InputRecorder* _recorder = nullptr;
  std::array<InputEvent, kMaxEventsPerFrame> _queue{};
  int _queued = 0;
  bool _overflowReported = false;
  std::array<PointerState, kMaxPointers> _pointers{};
  std::bitset<kKeyCount> _keysHeld, _keysPressed, _keysReleased;
  bool _primaryPressed = false, _primaryHeld = false, _primaryReleased = false;
  bool _anyPointerHeld = false;
  glm::vec2 _pointerPosition{0};
};

}  // namespace sf
