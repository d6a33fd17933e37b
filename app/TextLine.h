#pragma once

// Reading the line-based text files of the executable (--input scripts, replays): a line's words
// and its numbers, each word taken whole or refused.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

namespace stickfall {

// The words of a line, split at spaces, tabs and carriage returns.
inline std::vector<std::string_view> Words(std::string_view line) {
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

// The lines of a text that hold words, each with its number (from 1) for messages: a '#' starts
// a comment that runs to the end of its line, and lines left without words are skipped.
class WordLines {
 public:
  explicit WordLines(std::string_view text) : _text(text) {}

  // The next line's words; false once the whole text is read.
  bool Next(std::vector<std::string_view>& words) {
    while (_at < _text.size()) {
      const size_t end = std::min(_text.find('\n', _at), _text.size());
      const std::string_view line = _text.substr(_at, end - _at);
      _at = end + 1;
      ++_number;
      words = Words(line.substr(0, line.find('#')));
      if (!words.empty()) return true;
    }
    return false;
  }
  // The number of the line last read; once the text is read, its last line's.
  int number() const { return _number; }

 private:
  std::string_view _text;
  size_t _at = 0;
  int _number = 0;
};

// The whole word as a number of T (in `base` for integers); a float must be finite. False, for
// an empty word, a word with anything after the number, or one out of T's range.
template <class T>
bool Number(std::string_view word, T& value, int base = 10) {
  const char* end = word.data() + word.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(word.data(), end, value);
    if (!std::isfinite(value)) return false;
  } else {
    result = std::from_chars(word.data(), end, value, base);
  }
  return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace stickfall
