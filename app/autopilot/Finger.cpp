#include "app/autopilot/Finger.h"

#include "engine/input/Input.h"

namespace stickfall {

void Finger::Down(sf::Input& input, const glm::vec2& position) {
  if (_down) Up(input);
  _position = position;
  _down = true;
  input.PointerDown(kPointer, position);
}

void Finger::Move(sf::Input& input, const glm::vec2& position) {
  if (!_down) return;
  _position = position;
  input.PointerMove(kPointer, position);
}

void Finger::Up(sf::Input& input) {
  if (!_down) return;
  _down = false;
  input.PointerUp(kPointer, _position);
}

void Finger::StartTap(const glm::vec2& at) {
  _gesture = Gesture::Tap;
  _from = _to = at;
  _frames = 0;
  _step = 0;
}

void Finger::StartDrag(const glm::vec2& from, const glm::vec2& to, int frames) {
  _gesture = Gesture::Drag;
  _from = from;
  _to = to;
  _frames = frames < 1 ? 1 : frames;
  _step = 0;
}

void Finger::Step(sf::Input& input) {
  if (_gesture == Gesture::None) return;
  const int step = _step++;
  if (step == 0) {
    Down(input, _from);
    return;
  }
  if (_gesture == Gesture::Tap) {
    if (step >= 2) {
      Up(input);
      _gesture = Gesture::None;
    }
    return;
  }
  if (step <= _frames) {
    const float share = static_cast<float>(step) / static_cast<float>(_frames);
    Move(input, _from + (_to - _from) * share);
  } else if (step == _frames + 1) {
    // A dragged thing reads each frame's movement a frame late (the drag event comes before the
    // frame's movement is measured), so a last small stir hands it the final step of the way.
    Move(input, _to + glm::vec2(1, 0));
  } else {
    Up(input);
    _gesture = Gesture::None;
  }
}

void Finger::Cancel(sf::Input& input) {
  Up(input);
  _gesture = Gesture::None;
}

}  // namespace stickfall
