#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sf {

// Content files keep their key order when written back, so a round trip reads like the original.
using Json = nlohmann::ordered_json;

class Scene;
class SceneObject;

// Reads one content file: knows the file, the JSON path being read ("/root/children/0/name") and
// where references by path resolve. Every problem becomes one message
//   "<file>: <JSON path>: expected <what>, got <what was there>"
// collected in `errors`; reading goes on, so one pass reports every fault of a file.
class ContentReader {
 public:
  ContentReader(std::string file, std::vector<std::string>& errors)
      : _file(std::move(file)), _errors(&errors) {}

  // Steps into a key or an index for as long as the returned guard lives.
  class PathGuard {
   public:
    PathGuard(ContentReader& reader, size_t length) : _reader(reader), _length(length) {}
    PathGuard(ContentReader& reader, std::string previous)
        : _reader(reader), _length(std::string::npos), _previous(std::move(previous)) {}
    ~PathGuard() {
      if (_length == std::string::npos) {
        _reader._path = std::move(_previous);
      } else {
        _reader._path.resize(_length);
      }
    }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

   private:
    ContentReader& _reader;
    size_t _length;
    std::string _previous;
  };
  [[nodiscard]] PathGuard At(std::string_view key);
  [[nodiscard]] PathGuard At(size_t index);
  // Restarts at a path saved earlier (for a second pass over the same file).
  [[nodiscard]] PathGuard AtPath(const std::string& path);

  void Expected(std::string_view expected, const Json& got);
  void Fail(std::string_view message);

  const std::string& file() const { return _file; }
  const std::string& path() const { return _path; }

  // Where "Muzzle/Tip" resolves: under scopeRoot when set (a template's root, "." being the root
  // itself), else from the root objects of scopeScene.
  SceneObject* scopeRoot = nullptr;
  const Scene* scopeScene = nullptr;
  // Reading an edited file onto assets and objects that are already live.
  bool reloading = false;
  // Read by `stickfall assets check`: fields with a check of their own run it.
  bool checking = false;
  SceneObject* Resolve(std::string_view path) const;

  // What one content file may hold. Content is also written by scripts, so every size it can ask
  // for is bounded before anything is built from it (docs/CONTENT.md, "Limits").
  static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
  static constexpr size_t kMaxDepth = 64;          // lists and objects inside each other
  static constexpr size_t kMaxElements = 100000;   // entries of one list
  // Keys of one object: content's objects have a dozen at most, and the parser finds each key
  // among those before it in turn (100 000 keys took minutes).
  static constexpr size_t kMaxKeys = 1000;
  static constexpr size_t kMaxTextBytes = 65536;   // one text or key

  // Reads and parses a content file; a missing file, malformed JSON or content past the limits
  // above is reported here (with the JSON path where it is) and gives nullopt.
  static std::optional<Json> ParseFile(const std::filesystem::path& file, const std::string& shown,
                                       std::vector<std::string>& errors);
  static std::optional<Json> ParseText(const std::string& content, const std::string& shown,
                                       std::vector<std::string>& errors);
  static std::string Describe(const Json& value);
  // "<JSON path>: <what>" when the text goes past one of the limits above (its size, nesting,
  // entries, keys or texts), found by a walk over the raw text before any parser recurses into
  // it; nullopt when it stays within them. Malformed JSON is left to the parser.
  static std::optional<std::string> PastLimits(std::string_view content);

 private:
  std::string _file;
  std::string _path;
  std::vector<std::string>* _errors;
};

// Writes values back to JSON; references by path are written relative to the same scope.
class ContentWriter {
 public:
  const SceneObject* scopeRoot = nullptr;
  // The path of an object as content names it; empty when it lies outside the scope.
  std::string PathOf(const SceneObject& object) const;
};

}  // namespace sf
