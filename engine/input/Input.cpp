/*
 * Collects input events in a queue and turns them into per-frame key and pointer state. The public
 * calls only queue; SampleInput, run once per frame, clears the last frame's edges, lets the
 * sources emit, then applies the queue in order. Pressed and released therefore hold for a single
 * frame, while held lasts until the matching up event.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sf {

Input::Input(Engine& engine) : _engine(engine) { _sources.reserve(4); }

void Input::PointerDown(int id, const glm::vec2& position) {
  Queue({Kind::PointerDown, Key::None, id, position});
}
void Input::PointerMove(int id, const glm::vec2& position) {
  Queue({Kind::PointerMove, Key::None, id, position});
}
void Input::PointerUp(int id, const glm::vec2& position) {
  Queue({Kind::PointerUp, Key::None, id, position});
}
void Input::KeyDown(Key key) { Queue({Kind::KeyDown, key, 0, {}}); }
void Input::KeyUp(Key key) { Queue({Kind::KeyUp, key, 0, {}}); }

void Input::AddSource(InputSource& source) { _sources.push_back(&source); }
void Input::RemoveSource(InputSource& source) { std::erase(_sources, &source); }

// Still finds a pointer in the frame it was released, as its slot is freed at the next
// SampleInput.
const PointerState* Input::FindPointer(int id) const {
  for (const PointerState& pointer : _pointers) {
    if (pointer.inUse && pointer.id == id) return &pointer;
  }
  return nullptr;
}

PointerState* Input::Slot(int id) {
  for (PointerState& pointer : _pointers) {
    if (pointer.inUse && pointer.id == id) return &pointer;
  }
  return nullptr;
}

void Input::Queue(const InputEvent& event) {
  if (event.kind == Kind::PointerMove) {
    // A long frame (a scene loading) gathers hundreds of moves, and a full queue would drop the
    // release that follows them. Only where a pointer ends up matters, so a move replaces that
    // pointer's previous one when nothing of that pointer came after it.
    for (int i = _queued - 1; i >= 0; --i) {
      InputEvent& earlier = _queue[static_cast<size_t>(i)];
      if (!earlier.IsPointer() || earlier.pointer != event.pointer) continue;
      // A move must not jump back over a press. With move (5,5), down (5,5), move (9,9),
      // overwriting the first entry would let the down set the position back to (5,5), losing
      // (9,9).
      if (earlier.kind != Kind::PointerMove) break;
      earlier.position = event.position;
      return;
    }
  }
  // Tested after the merge, so a move that can replace an earlier one still gets through when the
  // queue is full.
  if (_queued == kMaxEventsPerFrame) {
    // Only a flood (a stuck source) gets here: moves are merged, and a real frame's presses,
    // releases and keys number a handful.
    if (!_overflowReported) {
      Log::Warning("Input: more than " + std::to_string(kMaxEventsPerFrame) +
                   " events in one frame; the rest of this frame's are dropped");
      _overflowReported = true;
    }
    return;
  }
  _queue[_queued++] = event;
}

void Input::SampleInput() {
  for (PointerState& pointer : _pointers) {
    // Frees slots released last frame. This has to precede clearing the edges and applying new
    // events, so that game code had one full frame to read the release.
    if (pointer.inUse && !pointer.held) pointer = PointerState{};
    pointer.pressed = pointer.released = false;
    pointer.previousPosition = pointer.position;
  }
  _keysPressed.reset();
  _keysReleased.reset();

  const uint64_t frame = _engine.time.frameCount();
  if (_recorder != nullptr) _recorder->OnFrame(frame);
  // Sources emit into the same queue, behind events that arrived since the last sample, and take
  // effect this frame.
  for (size_t i = 0; i < _sources.size(); ++i) _sources[i]->Emit(frame, *this);
  for (int i = 0; i < _queued; ++i) {
    // The recorder gets events after merging and dropping, in exactly the order they are applied.
    if (_recorder != nullptr) _recorder->OnEvent(frame, _queue[i]);
    Apply(_queue[i]);
  }
  _queued = 0;
  _overflowReported = false;

  // Rebuilt from the slots every frame. _pointerPosition is not reset, so it keeps its last value
  // while no primary pointer is in use.
  _primaryPressed = _primaryHeld = _primaryReleased = _anyPointerHeld = false;
  for (const PointerState& pointer : _pointers) {
    if (!pointer.inUse) continue;
    _anyPointerHeld = _anyPointerHeld || pointer.held;
    if (!pointer.primary) continue;
    _primaryPressed = pointer.pressed;
    _primaryHeld = pointer.held;
    _primaryReleased = pointer.released;
    _pointerPosition = pointer.position;
  }
}

void Input::Apply(const InputEvent& event) {
  switch (event.kind) {
    case Kind::KeyDown:
      if (event.key == Key::None || event.key == Key::Count) return;
      // Only a change from up to down counts as a press, so key repeat does not trigger it again.
      // Down and up within one frame set both edges and leave the key not held.
      if (!_keysHeld[Index(event.key)]) _keysPressed[Index(event.key)] = true;
      _keysHeld[Index(event.key)] = true;
      return;
    case Kind::KeyUp:
      if (event.key == Key::None || event.key == Key::Count) return;
      if (_keysHeld[Index(event.key)]) _keysReleased[Index(event.key)] = true;
      _keysHeld[Index(event.key)] = false;
      return;
    case Kind::PointerDown: {
      PointerState* pointer = Slot(event.pointer);
      if (pointer != nullptr && pointer->held) return;  // a repeated down changes nothing
      // A slot still exists here if the pointer went up earlier in this frame; pressing again
      // reuses it, keeps its primary flag and leaves both edges set.
      if (pointer == nullptr) {
        auto free = std::find_if(_pointers.begin(), _pointers.end(),
                                 [](const PointerState& p) { return !p.inUse; });
        if (free == _pointers.end()) {
          Log::Warning("Input: more than " + std::to_string(kMaxPointers) +
                       " pointers at once; pointer " + std::to_string(event.pointer) + " ignored");
          return;
        }
        pointer = &*free;
        *pointer = PointerState{};
        pointer->inUse = true;
        pointer->id = event.pointer;
        // Starts equal to the press position, so a new pointer shows no jump in its first frame.
        pointer->previousPosition = event.position;
        const bool anotherPrimary = std::any_of(_pointers.begin(), _pointers.end(),
                                                [](const PointerState& p) { return p.primary; });
        const bool anotherHeld = std::any_of(_pointers.begin(), _pointers.end(),
                                             [](const PointerState& p) { return p.held; });
        // Primary goes only to a pointer that starts when no other is held or still marked
        // primary. If 1 and 2 are down and 1 lifts, a later 3 is not primary while 2 stays down.
        pointer->primary = !anotherPrimary && !anotherHeld;
      }
      pointer->held = true;
      pointer->pressed = true;
      pointer->position = pointer->pressPosition = event.position;
      return;
    }
    case Kind::PointerMove:
      // Moves of a pointer that is not held are ignored, so hovering leaves no trace in the state.
      if (PointerState* pointer = Slot(event.pointer); pointer != nullptr && pointer->held) {
        pointer->position = event.position;
      }
      return;
    case Kind::PointerUp:
      if (PointerState* pointer = Slot(event.pointer); pointer != nullptr && pointer->held) {
        pointer->position = event.position;
        // inUse stays set, which keeps the slot readable until the next sample.
        pointer->held = false;
        pointer->released = true;
      }
      return;
  }
}

}  // namespace sf
