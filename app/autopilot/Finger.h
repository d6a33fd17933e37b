#pragma once

#include <glm/glm.hpp>

namespace sf {
class Input;
}

namespace stickfall {

// The autopilot's one finger: it goes down, moves and comes up through the input's raw pointer
// events, like a finger on the glass, and plays short gestures (a tap, a drag) a frame at a time.
// It uses a pointer id of its own, so a person moving the window's mouse does not move it.
class Finger {
 public:
  static constexpr int kPointer = 9;

  bool down() const { return _down; }
  const glm::vec2& position() const { return _position; }
  // A gesture is being played: Step plays its next frame.
  bool busy() const { return _gesture != Gesture::None; }

  void Down(sf::Input& input, const glm::vec2& position);
  void Move(sf::Input& input, const glm::vec2& position);
  void Up(sf::Input& input);

  // Down on `at`, held a frame, up.
  void StartTap(const glm::vec2& at);
  // Down on `from`, `frames` even steps to `to`, a one-pixel stir, then up.
  void StartDrag(const glm::vec2& from, const glm::vec2& to, int frames);
  void Step(sf::Input& input);
  // Lifts the finger and forgets the gesture.
  void Cancel(sf::Input& input);

 private:
  enum class Gesture { None, Tap, Drag };

  Gesture _gesture = Gesture::None;
  glm::vec2 _from{0}, _to{0};
  int _frames = 0;
  int _step = 0;
  bool _down = false;
  glm::vec2 _position{0};
};

}  // namespace stickfall
