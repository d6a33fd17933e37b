/*
 * Turns the frames that PathTrackingBuilder keeps during a parse into a JSON path, and a parser
 * exception into a message that starts with it. Failure reads `frames` as the throw left them, so
 * call it before they change.
 */
#include "engine/assets/PathTrackingBuilder.h"

#include <algorithm>

namespace sf {

std::string JsonPathOf(const std::vector<JsonPathFrame>& frames, size_t count) {
  std::string path;
  for (size_t i = 0; i < std::min(count, frames.size()); ++i) {
    const JsonPathFrame& frame = frames[i];
    // A key "fields" and then list entry 2 give "/fields/2"; an object with no key yet adds
    // nothing.
    if (frame.list) {
      path += "/" + std::to_string(frame.index);
    } else if (!frame.key.empty()) {
      path += "/" + frame.key;
    }
  }
  return path.empty() ? "/" : path;
}

std::string PathTrackingBuilder::Failure(const Json::exception& error,
                                         std::string_view content) const {
  std::string what = error.what();
  const auto* syntax = dynamic_cast<const Json::parse_error*>(&error);
  if (syntax == nullptr) {
    // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
    const size_t detail = what.find("] ");
    if (detail != std::string::npos) what = what.substr(detail + 2);
    return JsonPathOf(frames) + ": " + what;
  }
  // The parser's own error gives a byte offset; designers need a line and a column.
  size_t line = 1;
  size_t column = 1;
  // `byte` counts from 1: byte 5 leaves the 4 characters before it to count, and 0 must not wrap
  // round in the subtraction.
  const size_t end = std::min<size_t>(syntax->byte == 0 ? 0 : syntax->byte - 1, content.size());
  for (size_t i = 0; i < end; ++i) {
    if (content[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  const size_t detail = what.rfind(": ");
  if (detail != std::string::npos) what = what.substr(detail + 2);
  return JsonPathOf(frames) + ": line " + std::to_string(line) + ", column " +
         std::to_string(column) + ": malformed JSON: " + what;
}

}  // namespace sf
