#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace sf {

struct AlertButton {
  std::string label;
  // Runs when the player presses the button; subscribe with an owner so a handler whose
  // object is gone is skipped.
  Event<> onPress;
};

// A modal question with a title, a text and up to three buttons, in the order they are shown.
// The front end draws the device's current alert as a modal panel over everything and reports
// the pressed button back; nothing else takes input while it shows.
struct AlertDialog {
  static constexpr size_t kMaxButtons = 3;
  std::string title;
  std::string message;
  std::vector<AlertButton> buttons;
  // Runs when the alert is closed without a button (the back key, a tap outside).
  Event<> onDismiss;
};

}  // namespace sf
