#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace sf {

// The JSON path of the value being read at some point of a walk over a file.
struct JsonPathFrame {
  bool list = false;
  size_t index = 0;     // lists: the entry being read
  std::string key;      // objects: the last key seen
  bool expectKey = false;
};

// The path inside the first `count` frames (all of them by default); "/" at the top.
std::string JsonPathOf(const std::vector<JsonPathFrame>& frames, size_t count = SIZE_MAX);

// Builds the parsed value with the parser's own builder and keeps the JSON path of the value
// being read, so that a parse that fails says where, even for an error the parser gives without
// a place (a number too large for a double). (The parser's callback form would do both, but each
// time one of a list's objects ends it looks through the whole list for a value to drop: 20 000
// objects in one list took a minute.) Give it to `Json::sax_parse`.
class PathTrackingBuilder {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit PathTrackingBuilder(Json& result) : _dom(result, true) {}

  std::vector<JsonPathFrame> frames;

  bool null() { return Done(_dom.null()); }
  bool boolean(bool value) { return Done(_dom.boolean(value)); }
  bool number_integer(Json::number_integer_t value) { return Done(_dom.number_integer(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Done(_dom.number_unsigned(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Done(_dom.number_float(value, text));
  }
  bool string(Json::string_t& value) { return Done(_dom.string(value)); }
  bool binary(Json::binary_t& value) { return Done(_dom.binary(value)); }
  bool start_object(std::size_t length) {
    frames.push_back(JsonPathFrame{false, 0, {}, false});
    return _dom.start_object(length);
  }
  bool key(Json::string_t& key) {
    if (!frames.empty()) frames.back().key = key;
    return _dom.key(key);
  }
  bool end_object() { return Ended(_dom.end_object()); }
  bool start_array(std::size_t length) {
    frames.push_back(JsonPathFrame{true, 0, {}, false});
    return _dom.start_array(length);
  }
  bool end_array() { return Ended(_dom.end_array()); }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return _dom.parse_error(position, token, error);  // throws it
  }

  // What went wrong, for any error `sax_parse` threw while reading `content` with this builder:
  //   "<JSON path>: line L, column C: malformed JSON: <what>"  for a syntax error,
  //   "<JSON path>: <what>"                                    for the rest (a number past a double).
  std::string Failure(const Json::exception& error, std::string_view content) const;

 private:
  bool Ended(bool result) {
    if (!frames.empty()) frames.pop_back();
    return Done(result);
  }
  // A value is done: the path goes back to its list or object until the next one starts.
  bool Done(bool result) {
    if (!frames.empty()) {
      if (frames.back().list) {
        ++frames.back().index;
      } else {
        frames.back().key.clear();
      }
    }
    return result;
  }

  Dom _dom;
};

}  // namespace sf
