/*
 * Maps resource paths to JSON files under the assets root, reads them, and routes what goes wrong
 * to the log or to a collecting list. Read takes its file from FileOf, names it in messages
 * through Shown and passes parse errors to LogErrors; CheckKind then tests the parsed value and
 * reports through the caller's reader.
 */
#include "engine/assets/ContentFiles.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sf {

std::filesystem::path ContentFiles::FileOf(std::string_view resourcePath) {
  const std::filesystem::path relative{std::string(resourcePath)};
  // A root name is tested separately because on Windows "C:x" has one without being absolute.
  if (resourcePath.empty() || relative.is_absolute() || relative.has_root_name()) return {};
  for (const auto& part : relative) {
    if (part == "..") return {};
  }
  // Appended as text, not set as an extension, so "Map 1.2" becomes "Map 1.2.json" and keeps its
  // ".2".
  return Resources::Root() / (std::string(resourcePath) + ".json");
}

std::string ContentFiles::Shown(const std::filesystem::path& file) {
  const std::filesystem::path root = Resources::Root();
  // By the names first: the files the content names are built under the root. The canonical
  // comparison below asks the file system about every part of both paths, which costs a good
  // part of the start-up where the file system is emulated (the browser build).
  const std::filesystem::path named = file.lexically_relative(root);
  // A first part of ".." means the file lies outside the root by name, and "." that it is the root
  // itself; both go on to the comparison that resolves symbolic links.
  if (!named.empty() && *named.begin() != ".." && *named.begin() != ".") {
    return (root.filename() / named).generic_string();
  }
  std::error_code error;
  const std::filesystem::path relative = std::filesystem::relative(file, root, error);
  if (error || relative.empty() || *relative.begin() == "..") return file.string();
  return (root.filename() / relative).generic_string();
}

std::optional<Json> ContentFiles::Read(std::string_view resourcePath, bool warnIfMissing) {
  const std::filesystem::path file = FileOf(resourcePath);
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
    const std::string line = "No content file for \"" + std::string(resourcePath) + "\"" +
                             (file.empty() ? " (a resource path stays inside the assets folder)"
                                           : " (" + Shown(file) + ")");
    // This line goes straight to the log, so a missing file is not added to the collector.
    Log::Write(warnIfMissing ? LogLevel::Warning : LogLevel::Debug, line);
    return std::nullopt;
  }
  std::vector<std::string> errors;
  std::optional<Json> json = ContentReader::ParseFile(file, Shown(file), errors);
  LogErrors(errors);
  return json;
}

bool ContentFiles::CheckKind(const Json& json, std::string_view kind, ContentReader& reader) {
  if (!json.is_object()) {
    reader.Expected("an object with \"kind\": \"" + std::string(kind) + "\"", json);
    return false;
  }
  auto at = reader.At("kind");
  // A missing key yields null and is reported as such at "/kind". The object test above must come
  // first, since value() throws on other types.
  const Json found = json.value("kind", Json());
  if (found != kind) {
    reader.Expected("\"" + std::string(kind) + "\"", found);
    return false;
  }
  return true;
}

void ContentFiles::LogErrors(const std::vector<std::string>& errors) {
  if (collector != nullptr) {
    collector->insert(collector->end(), errors.begin(), errors.end());
    return;
  }
  for (const std::string& error : errors) Log::Error(error);
}

}  // namespace sf
