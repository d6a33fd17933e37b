#include "engine/assets/ContentReader.h"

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

std::optional<Json> ContentReader::ParseFile(const std::filesystem::path& file,
                                             const std::string& shown,
                                             std::vector<std::string>& errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back(shown + ": cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  // The parser's own error gives a byte offset; designers need a line and a column.
  try {
    return Json::parse(content);
  } catch (const Json::parse_error& error) {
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
    errors.push_back(shown + ": line " + std::to_string(line) + ", column " +
                     std::to_string(column) + ": malformed JSON: " + what);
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
