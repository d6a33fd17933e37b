/*
 * Turns a text script into a list of pointer actions and queues them on a scripted input. Read
 * does the parsing and keeps the rules, Load passes it a file's text and puts the path before its
 * message, and AddTo replays the list. Each read replaces both the list and the error.
 */
#include "app/InputScript.h"

#include <fstream>
#include <iterator>

#include "app/TextLine.h"
#include "engine/input/ScriptedInput.h"

namespace stickfall {
bool InputScript::Read(std::string_view text) {
  _actions.clear();
  _error.clear();
  // Drops the actions of earlier good lines too, so a refused script cannot be half played.
  const auto refuse = [this](int line, const std::string& message) {
    _actions.clear();
    _error = "line " + std::to_string(line) + ": " + message;
    return false;
  };
  bool held = false;
  glm::vec2 last{0};
  uint64_t lastFrame = 0;
  WordLines lines(text);
  std::vector<std::string_view> words;
  while (lines.Next(words)) {
    const int number = lines.number();

    Action action;
    if (!Number(words[0], action.frame)) {
      return refuse(number, "expected a frame number (0 or more) first, not \"" +
                                std::string(words[0]) + "\"");
    }
    if (action.frame < lastFrame) {
      return refuse(number, "frame " + std::to_string(action.frame) + " comes after frame " +
                                std::to_string(lastFrame) + "; frames never go back");
    }
    // A line with only a frame number gets an empty verb and is refused below.
    const std::string_view verb = words.size() > 1 ? words[1] : std::string_view();
    if (verb == "press") {
      action.kind = Kind::Press;
    } else if (verb == "move") {
      action.kind = Kind::Move;
    } else if (verb == "release") {
      action.kind = Kind::Release;
    } else {
      return refuse(number, "expected press, move or release after the frame, not \"" +
                                std::string(verb) + "\"");
    }
    const bool positionOptional = action.kind == Kind::Release;
    // "31 release" has two words and reuses the last position; "31 release 5" has three and is
    // refused.
    if (words.size() == 2 && positionOptional) {
      action.position = last;
    } else if (words.size() != 4 || !Number(words[2], action.position.x) ||
               !Number(words[3], action.position.y)) {
      return refuse(number, "expected FRAME " + std::string(verb) + " X Y" +
                                (positionOptional ? " or FRAME release" : "") +
                                ", with X and Y in screen pixels");
    }
    if (action.kind == Kind::Press && held) {
      return refuse(number, "press while the pointer is already pressed; release it first");
    }
    if (action.kind == Kind::Release && !held) {
      return refuse(number, "release without a press");
    }
    // A move keeps the state as it was, so moving without a press is accepted and still leaves a
    // later release refused.
    held = action.kind == Kind::Press || (held && action.kind == Kind::Move);
    // Moves count too: after "60 press 200 400" and "90 move 260 520", a bare release lets go at
    // 260 520.
    last = action.position;
    lastFrame = action.frame;
    _actions.push_back(action);
  }
  return true;
}

bool InputScript::Load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file && !file.eof()) {
    _actions.clear();
    _error = path.string() + ": cannot be read";
    return false;
  }
  if (Read(text)) return true;
  _error = path.string() + ": " + _error;
  return false;
}

void InputScript::AddTo(sf::ScriptedInput& script, uint64_t firstFrame) const {
  for (const Action& action : _actions) {
    // With firstFrame 100, a line at frame 30 plays at engine frame 130.
    const uint64_t frame = firstFrame + action.frame;
    switch (action.kind) {
      case Kind::Press: script.Down(frame, action.position); break;
      case Kind::Move: script.Move(frame, action.position); break;
      case Kind::Release: script.Up(frame, action.position); break;
    }
  }
}

}  // namespace stickfall
