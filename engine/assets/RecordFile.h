#pragma once

#include <string>
#include <string_view>

#include "engine/assets/ContentReader.h"

namespace sf {

struct RecordType;

// Assets that are plain reflected records of another module (materials, animator controllers):
//   {"kind": "material", "fields": {"name": "Red", "colors": [...]}}
// They are not reloaded on edit (nothing tells this module when one is freed); a restart shows
// changes.
class RecordFile {
 public:
  // Fills `target` from the file of a resource path; false when the file is missing, malformed or
  // of another kind. Other faults are logged and the rest is read.
  static bool Load(const std::string& path, std::string_view kind, const RecordType& record,
                   void* target);
  static bool Read(const Json& json, std::string_view kind, const RecordType& record,
                   void* target, ContentReader& reader);
};

}  // namespace sf
