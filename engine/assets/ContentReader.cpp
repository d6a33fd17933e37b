#include "engine/assets/ContentReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/assets/PathTrackingBuilder.h"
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

// A walk over the raw text, before the parser sees it: the parser and the readers after it
// recurse once per level, and a file of 10 000 nested lists must not take the stack down. Only
// brackets, commas, colons and texts matter here; anything else malformed is left to the parser.
std::optional<std::string> ScanLimits(std::string_view content) {
  std::vector<JsonPathFrame> frames;
  const size_t size = content.size();
  for (size_t i = 0; i < size; ++i) {
    const char c = content[i];
    if (c == '"') {
      const size_t begin = i + 1;
      size_t j = begin;
      while (j < size && content[j] != '"') j += content[j] == '\\' ? 2 : 1;
      const size_t length = std::min(j, size) - begin;
      const bool isKey = !frames.empty() && !frames.back().list && frames.back().expectKey;
      if (length > ContentReader::kMaxTextBytes) {
        // A key is not found yet at its own place: the object holding it is named instead of
        // the key before it.
        return (isKey ? JsonPathOf(frames, frames.size() - 1) + ": a key of "
                      : JsonPathOf(frames) + ": a text of ") +
               std::to_string(length) + " bytes is past the limit of " +
               std::to_string(ContentReader::kMaxTextBytes);
      }
      if (isKey) frames.back().key = std::string(content.substr(begin, length));
      i = j;
    } else if (c == '[' || c == '{') {
      if (frames.size() >= ContentReader::kMaxDepth) {
        return JsonPathOf(frames) + ": lists and objects nest deeper than the limit of " +
               std::to_string(ContentReader::kMaxDepth);
      }
      JsonPathFrame frame;
      frame.list = c == '[';
      frame.expectKey = c == '{';
      frames.push_back(std::move(frame));
    } else if (c == ']' || c == '}') {
      if (!frames.empty()) frames.pop_back();
    } else if (c == ',' && !frames.empty()) {
      JsonPathFrame& frame = frames.back();
      ++frame.index;
      frame.expectKey = !frame.list;
      const size_t limit = frame.list ? ContentReader::kMaxElements : ContentReader::kMaxKeys;
      if (frame.index >= limit) {
        return JsonPathOf(frames, frames.size() - 1) + ": " + (frame.list ? "a list" : "an object") +
               " holds more than the limit of " + std::to_string(limit) +
               (frame.list ? " entries" : " keys");
      }
    } else if (c == ':' && !frames.empty()) {
      frames.back().expectKey = false;
    }
  }
  return std::nullopt;
}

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
  // The builder keeps the JSON path, so every error says where it is.
  Json parsed;
  PathTrackingBuilder builder(parsed);
  try {
    Json::sax_parse(content, &builder);
    return parsed;
  } catch (const Json::exception& error) {
    errors.push_back(shown + ": " + builder.Failure(error, content));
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
