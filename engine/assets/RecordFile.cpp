/*
 * Reads a content file of one kind into a record: Load parses the file and gathers the faults,
 * Read checks the kind and hands "fields" to the RecordType. A fault inside the fields is logged
 * but does not make the load fail.
 */
#include "engine/assets/RecordFile.h"

#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentTypes.h"

namespace sf {

bool RecordFile::Read(const Json& json, std::string_view kind, const RecordType& record,
                      void* target, ContentReader& reader) {
  if (!ContentFiles::CheckKind(json, kind, reader)) return false;
  for (const auto& [key, value] : json.items()) {
    // Other keys are reported, but the fields are still read.
    if (key == "kind" || key == "fields") continue;
    auto at = reader.At(key);
    reader.Fail("a " + std::string(kind) + " file has only \"kind\" and \"fields\"");
  }
  // Without "fields" the target keeps the values it came with.
  if (!json.contains("fields")) return true;
  auto at = reader.At("fields");
  record.Read(json["fields"], target, reader);
  return true;
}

bool RecordFile::Load(const std::string& path, std::string_view kind, const RecordType& record,
                      void* target) {
  const std::optional<Json> json = ContentFiles::Read(path, true);
  if (!json) return false;
  std::vector<std::string> errors;
  ContentReader reader(ContentFiles::Shown(ContentFiles::FileOf(path)), errors);
  const bool read = Read(*json, kind, record, target, reader);
  ContentFiles::LogErrors(errors);
  if (read) ContentTypes::RememberPath(target, path);
  return read;
}

}  // namespace sf
