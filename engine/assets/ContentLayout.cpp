#include "engine/assets/ContentLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "engine/assets/PathTrackingBuilder.h"
#include "engine/core/FloatText.h"

namespace sf {
namespace {

constexpr size_t kMaxInlineMembers = 4;

// A list of numbers, texts or truths: a vector, a colour, a list of layer names.
bool IsPlainList(const Json& value) {
  return value.is_array() && !value.empty() &&
         std::all_of(value.begin(), value.end(), [](const Json& v) { return !v.is_structured(); });
}

// What may sit inside a one-line list or object.
bool IsLeaf(const Json& value) {
  return !value.is_structured() || value.empty() || IsPlainList(value);
}

// Shortest text of `value` in plain decimals where a person would write them that way.
template <class F>
std::string NumberText(F value) {
  const F size = std::fabs(value);
  const bool plain = size == 0 || (size >= F(1e-6) && size < F(1e16));
  return ShortestText(value, plain);
}

std::string Quoted(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Inline(const Json& value) {
  if (value.is_number()) return ContentLayout::WriteNumber(value);
  if (value.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ", ";
      out += Inline(value[i]);
    }
    return out + "]";
  }
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      if (!first) out += ", ";
      first = false;
      out += Quoted(key) + ": " + Inline(member);
    }
    return out + "}";
  }
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void WriteValue(const Json& value, size_t indent, size_t used, bool comma, std::string& out);

void WriteBroken(const Json& value, size_t indent, std::string& out) {
  const std::string inner(indent + 2, ' ');
  out += value.is_array() ? "[\n" : "{\n";
  size_t left = value.size();
  if (value.is_array()) {
    for (const Json& member : value) {
      --left;
      out += inner;
      WriteValue(member, indent + 2, inner.size(), left > 0, out);
      out += left > 0 ? ",\n" : "\n";
    }
  } else {
    for (const auto& [key, member] : value.items()) {
      --left;
      const std::string prefix = inner + Quoted(key) + ": ";
      out += prefix;
      WriteValue(member, indent + 2, prefix.size(), left > 0, out);
      out += left > 0 ? ",\n" : "\n";
    }
  }
  out += std::string(indent, ' ') + (value.is_array() ? "]" : "}");
}

// A long plain list: as many to a line as fit.
void WriteFilled(const Json& values, size_t indent, std::string& out) {
  const std::string inner(indent + 2, ' ');
  out += "[\n";
  std::string row;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string piece = Inline(values[i]) + (i + 1 < values.size() ? "," : "");
    if (!row.empty() && inner.size() + row.size() + 1 + piece.size() > ContentLayout::kWidth) {
      out += inner + row + "\n";
      row.clear();
    }
    row += (row.empty() ? "" : " ") + piece;
  }
  out += inner + row + "\n" + std::string(indent, ' ') + "]";
}

void WriteValue(const Json& value, size_t indent, size_t used, bool comma, std::string& out) {
  if (IsLeaf(value) || (value.size() <= kMaxInlineMembers &&
                        std::all_of(value.begin(), value.end(), IsLeaf))) {
    const std::string line = Inline(value);
    if (used + line.size() + (comma ? 1 : 0) <= ContentLayout::kWidth || !value.is_structured() ||
        value.empty()) {
      out += line;
      return;
    }
    if (IsPlainList(value)) return WriteFilled(value, indent, out);
  }
  WriteBroken(value, indent, out);
}

enum class ParseFault { None, Malformed, DuplicateKey };

// Builds the value as the loader does, keeping the JSON path, and stops at the first key an
// object names twice.
class DuplicateWatcher : public PathTrackingBuilder {
 public:
  using PathTrackingBuilder::PathTrackingBuilder;
  std::string repeated;
  std::string repeatedIn;  // the JSON path of the object naming it twice

  bool start_object(std::size_t length) {
    _keys.emplace_back();
    return PathTrackingBuilder::start_object(length);
  }
  bool key(Json::string_t& key) {
    // Each open object's keys so far; a repeated one stops the parse.
    if (!_keys.empty() && !_keys.back().insert(key).second) {
      repeated = key;
      repeatedIn = JsonPathOf(frames);  // the object's own path: its last value is done
      return false;
    }
    return PathTrackingBuilder::key(key);
  }
  bool end_object() {
    if (!_keys.empty()) _keys.pop_back();
    return PathTrackingBuilder::end_object();
  }

 private:
  std::vector<std::unordered_set<std::string>> _keys;
};

std::optional<Json> Parse(std::string_view text, std::string& error, ParseFault& fault) {
  fault = ParseFault::None;
  // Past the loader's limits the file is refused before the parser and the writer recurse into
  // it, as the loader refuses it (a file of 100 000 nested lists took the checker down).
  if (const std::optional<std::string> past = ContentReader::PastLimits(text)) {
    fault = ParseFault::Malformed;
    error = *past;
    return std::nullopt;
  }
  Json json;
  DuplicateWatcher watcher(json);
  try {
    Json::sax_parse(text.begin(), text.end(), &watcher);
    if (!watcher.repeated.empty()) {
      fault = ParseFault::DuplicateKey;
      error = watcher.repeatedIn + ": an object names the key \"" + watcher.repeated +
              "\" twice (only the last would load): keep one";
      return std::nullopt;
    }
    return json;
  } catch (const Json::exception& parseError) {
    // Any error the parser throws, not only a syntax error: a number past a double is another
    // kind, and the loader refuses the file for it too.
    fault = ParseFault::Malformed;
    error = watcher.Failure(parseError, text);
    return std::nullopt;
  }
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// The first line (counting from 1) where two texts differ.
size_t FirstDifferentLine(std::string_view a, std::string_view b) {
  size_t line = 1;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return line;
    if (a[i] == '\n') ++line;
  }
  return line;
}

std::string ShownUnder(const std::filesystem::path& root, const std::filesystem::path& file) {
  std::filesystem::path base = root.lexically_normal();
  if (base.filename().empty()) base = base.parent_path();
  return (base.filename() / file.lexically_relative(root)).generic_string();
}

}  // namespace

std::string ContentLayout::WriteNumber(const Json& number) {
  if (number.is_number_integer()) return number.dump();
  if (!number.is_number_float()) return number.dump();
  const double value = number.get<double>();
  if (!std::isfinite(value)) return "null";  // JSON has no such number; the parser never gives one
  std::string text;
  const float single = static_cast<float>(value);
  if (std::isfinite(single) && static_cast<double>(single) == value) {
    text = NumberText(single);
    // Loaders read a double and narrow it; keep the float text only if that gives the float back.
    if (static_cast<float>(std::strtod(text.c_str(), nullptr)) != single) text.clear();
  }
  if (text.empty()) text = NumberText(value);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string ContentLayout::Write(const Json& value) {
  std::string out;
  if (value.is_structured() && !value.empty()) {
    WriteBroken(value, 0, out);
  } else {
    out = Inline(value);
  }
  return out + "\n";
}

std::optional<std::string> ContentLayout::Reformat(std::string_view text, std::string& error) {
  ParseFault fault;
  const std::optional<Json> json = Parse(text, error, fault);
  if (!json) return std::nullopt;
  return Write(*json);
}

ContentLayout::Outcome ContentLayout::FormatFile(const std::filesystem::path& file, bool checkOnly,
                                                 std::string& error) {
  const std::optional<std::string> text = ReadText(file);
  if (!text) {
    error = "cannot be read";
    return Outcome::Failed;
  }
  const std::optional<std::string> canonical = Reformat(*text, error);
  if (!canonical) return Outcome::Failed;
  if (*canonical == *text) return Outcome::Unchanged;
  if (checkOnly) return Outcome::Changed;
  std::filesystem::path temporary = file;
  temporary += ".formatting";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << *canonical;
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      error = "cannot be written";
      return Outcome::Failed;
    }
  }
  std::error_code renameError;
  std::filesystem::rename(temporary, file, renameError);
  if (renameError) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    error = "cannot be replaced: " + renameError.message();
    return Outcome::Failed;
  }
  return Outcome::Changed;
}

std::vector<std::filesystem::path> ContentLayout::FilesUnder(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) return {path};
  for (auto it = std::filesystem::recursive_directory_iterator(path, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> ContentLayout::CheckFolder(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  for (const std::filesystem::path& file : FilesUnder(root)) {
    const std::optional<std::string> text = ReadText(file);
    if (!text) continue;  // the loader says so
    std::string error;
    ParseFault fault;
    const std::optional<Json> json = Parse(*text, error, fault);
    const std::string shown = ShownUnder(root, file);
    if (fault == ParseFault::DuplicateKey) problems.push_back(shown + ": " + error);
    if (!json) continue;
    const std::string canonical = Write(*json);
    if (canonical == *text) continue;
    problems.push_back(shown + ": line " + std::to_string(FirstDifferentLine(*text, canonical)) +
                       " is not in the canonical layout: run `stickfall assets format`");
  }
  return problems;
}

}  // namespace sf
