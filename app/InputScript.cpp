#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/input/ScriptedInput.h"

namespace stickfall {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

bool WholeNumber(std::string_view word, uint64_t& value) {
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  return !word.empty() && error == std::errc() && stop == end;
}

bool Coordinate(std::string_view word, float& value) {
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  return !word.empty() && error == std::errc() && stop == end && std::isfinite(value);
}

}  // namespace

bool InputScript::Read(std::string_view text) {
  _actions.clear();
  _error.clear();
  const auto refuse = [this](int line, const std::string& message) {
    _actions.clear();
    _error = "line " + std::to_string(line) + ": " + message;
    return false;
  };
  bool held = false;
  glm::vec2 last{0};
  uint64_t lastFrame = 0;
  int number = 0;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;

    Action action;
    if (!WholeNumber(words[0], action.frame)) {
      return refuse(number, "expected a frame number (0 or more) first, not \"" +
                                std::string(words[0]) + "\"");
    }
    if (action.frame < lastFrame) {
      return refuse(number, "frame " + std::to_string(action.frame) + " comes after frame " +
                                std::to_string(lastFrame) + "; frames never go back");
    }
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
    if (words.size() == 2 && positionOptional) {
      action.position = last;
    } else if (words.size() != 4 || !Coordinate(words[2], action.position.x) ||
               !Coordinate(words[3], action.position.y)) {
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
    held = action.kind == Kind::Press || (held && action.kind == Kind::Move);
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
    const uint64_t frame = firstFrame + action.frame;
    switch (action.kind) {
      case Kind::Press: script.Down(frame, action.position); break;
      case Kind::Move: script.Move(frame, action.position); break;
      case Kind::Release: script.Up(frame, action.position); break;
    }
  }
}

}  // namespace stickfall
