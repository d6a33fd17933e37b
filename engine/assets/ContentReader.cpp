#include "engine/assets/ContentReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sf {

ContentReader::PathGuard ContentReader::At(std::string_view key) {
  const size_t length = _path.size();
  _path += '/';
  _path += key;
  return PathGuard(*this, length);
}

ContentReader::PathGuard ContentReader::At(size_t index) {
  const size_t length = _path.size();
  _path += '/';
  _path += std::to_string(index);
  return PathGuard(*this, length);
}

ContentReader::PathGuard ContentReader::AtPath(const std::string& path) {
  std::string previous = std::move(_path);
  _path = path;
  return PathGuard(*this, std::move(previous));
}

std::string ContentReader::Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "the text " + value.dump();
    case Json::value_t::array: return "a list of " + std::to_string(value.size());
    case Json::value_t::object: return "an object";
    case Json::value_t::discarded: return "nothing";
    default: return "the number " + value.dump();
  }
}

void ContentReader::Expected(std::string_view expected, const Json& got) {
  Fail("expected " + std::string(expected) + ", got " + Describe(got));
}

void ContentReader::Fail(std::string_view message) {
  _errors->push_back(_file + ": " + (_path.empty() ? std::string("/") : _path) + ": " +
                     std::string(message));
}

SceneObject* ContentReader::Resolve(std::string_view path) const {
  if (scopeRoot != nullptr) {
    if (path == ".") return scopeRoot;
    Transform* found = scopeRoot->transform().Find(path);
    return found != nullptr ? &found->gameObject() : nullptr;
  }
  if (scopeScene != nullptr) return scopeScene->Find(path);
  return nullptr;
}

namespace {

// The JSON path of the value being read at some point of a walk over a file.
struct PathFrame {
  bool list = false;
  size_t index = 0;     // lists: the entry being read
  std::string key;      // objects: the last key seen
  bool expectKey = false;
};

// The path inside the first `count` frames (all of them by default).
std::string PathOf(const std::vector<PathFrame>& frames, size_t count = SIZE_MAX) {
  std::string path;
  for (size_t i = 0; i < std::min(count, frames.size()); ++i) {
    const PathFrame& frame = frames[i];
    if (frame.list) {
      path += "/" + std::to_string(frame.index);
    } else if (!frame.key.empty()) {
      path += "/" + frame.key;
    }
  }
  return path.empty() ? "/" : path;
}

// A walk over the raw text, before the parser sees it: the parser and the readers after it
// recurse once per level, and a file of 10 000 nested lists must not take the stack down. Only
// brackets, commas, colons and texts matter here; anything else malformed is left to the parser.
std::optional<std::string> ScanLimits(std::string_view content) {
  std::vector<PathFrame> frames;
  const size_t size = content.size();
  for (size_t i = 0; i < size; ++i) {
    const char c = content[i];
    if (c == '"') {
      const size_t begin = i + 1;
      size_t j = begin;
      while (j < size && content[j] != '"') j += content[j] == '\\' ? 2 : 1;
      const size_t length = std::min(j, size) - begin;
      if (length > ContentReader::kMaxTextBytes) {
        return PathOf(frames) + ": a text of " + std::to_string(length) +
               " bytes is past the limit of " + std::to_string(ContentReader::kMaxTextBytes);
      }
      if (!frames.empty() && !frames.back().list && frames.back().expectKey) {
        frames.back().key = std::string(content.substr(begin, length));
      }
      i = j;
    } else if (c == '[' || c == '{') {
      if (frames.size() >= ContentReader::kMaxDepth) {
        return PathOf(frames) + ": lists and objects nest deeper than the limit of " +
               std::to_string(ContentReader::kMaxDepth);
      }
      PathFrame frame;
      frame.list = c == '[';
      frame.expectKey = c == '{';
      frames.push_back(std::move(frame));
    } else if (c == ']' || c == '}') {
      if (!frames.empty()) frames.pop_back();
    } else if (c == ',' && !frames.empty()) {
      PathFrame& frame = frames.back();
      ++frame.index;
      frame.expectKey = !frame.list;
      const size_t limit = frame.list ? ContentReader::kMaxElements : ContentReader::kMaxKeys;
      if (frame.index >= limit) {
        return PathOf(frames, frames.size() - 1) + ": " + (frame.list ? "a list" : "an object") +
               " holds more than the limit of " + std::to_string(limit) +
               (frame.list ? " entries" : " keys");
      }
    } else if (c == ':' && !frames.empty()) {
      frames.back().expectKey = false;
    }
  }
  return std::nullopt;
}

// Builds the parsed value with the parser's own builder and keeps the JSON path of the value
// being read. (The parser's callback form would do both, but each time one of a list's objects
// ends it looks through the whole list for a value to drop: 20 000 objects in one list took a
// minute.)
class PathTrackingBuilder {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit PathTrackingBuilder(Json& result) : _dom(result, true) {}

  std::vector<PathFrame> frames;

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
    frames.push_back(PathFrame{false, 0, {}, false});
    return _dom.start_object(length);
  }
  bool key(Json::string_t& key) {
    if (!frames.empty()) frames.back().key = key;
    return _dom.key(key);
  }
  bool end_object() { return Ended(_dom.end_object()); }
  bool start_array(std::size_t length) {
    frames.push_back(PathFrame{true, 0, {}, false});
    return _dom.start_array(length);
  }
  bool end_array() { return Ended(_dom.end_array()); }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return _dom.parse_error(position, token, error);  // throws it
  }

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

}  // namespace

std::optional<Json> ContentReader::ParseFile(const std::filesystem::path& file,
                                             const std::string& shown,
                                             std::vector<std::string>& errors) {
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error) {
    errors.push_back(shown + ": cannot be read");
    return std::nullopt;
  }
  if (bytes > kMaxFileBytes) {
    errors.push_back(shown + ": /: the file has " + std::to_string(bytes) +
                     " bytes, past the limit of " + std::to_string(kMaxFileBytes));
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back(shown + ": cannot be read");
    return std::nullopt;
  }
  // In one read of the size found above: a stream copy goes through the stream buffer piece by
  // piece, which the browser build's file system makes slow. A file that grew since its size was
  // taken is still read to its end.
  std::string content(static_cast<size_t>(bytes), '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<size_t>(in.gcount()));
  if (in && in.peek() != std::ifstream::traits_type::eof()) {
    std::stringstream rest;
    rest << in.rdbuf();
    content += rest.str();
  }
  return ParseText(content, shown, errors);
}

std::optional<std::string> ContentReader::PastLimits(std::string_view content) {
  if (content.size() > kMaxFileBytes) {
    return "/: the file has " + std::to_string(content.size()) + " bytes, past the limit of " +
           std::to_string(kMaxFileBytes);
  }
  return ScanLimits(content);
}

std::optional<Json> ContentReader::ParseText(const std::string& content, const std::string& shown,
                                             std::vector<std::string>& errors) {
  if (std::optional<std::string> past = PastLimits(content)) {
    errors.push_back(shown + ": " + *past);
    return std::nullopt;
  }
  // The walk keeps the JSON path, so an error the parser gives without a place (a number too
  // large for a double) still says where it is.
  Json parsed;
  PathTrackingBuilder builder(parsed);
  const std::vector<PathFrame>& frames = builder.frames;
  try {
    Json::sax_parse(content, &builder);
    return parsed;
  } catch (const Json::parse_error& error) {
    // The parser's own error gives a byte offset; designers need a line and a column.
    size_t line = 1;
    size_t column = 1;
    const size_t end = std::min<size_t>(error.byte == 0 ? 0 : error.byte - 1, content.size());
    for (size_t i = 0; i < end; ++i) {
      if (content[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = error.what();
    const size_t detail = what.rfind(": ");
    if (detail != std::string::npos) what = what.substr(detail + 2);
    errors.push_back(shown + ": " + PathOf(frames) + ": line " + std::to_string(line) +
                     ", column " + std::to_string(column) + ": malformed JSON: " + what);
    return std::nullopt;
  } catch (const Json::exception& error) {
    std::string what = error.what();
    const size_t detail = what.find("] ");
    if (detail != std::string::npos) what = what.substr(detail + 2);
    errors.push_back(shown + ": " + PathOf(frames) + ": " + what);
    return std::nullopt;
  }
}

std::string ContentWriter::PathOf(const SceneObject& object) const {
  if (scopeRoot == nullptr) return object.HierarchyPath();
  if (&object == scopeRoot) return ".";
  std::string path;
  for (const Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
    if (&node->gameObject() == scopeRoot) return path;
    path = path.empty() ? node->gameObject().name : node->gameObject().name + "/" + path;
  }
  return {};
}

}  // namespace sf
