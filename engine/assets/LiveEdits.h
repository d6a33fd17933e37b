#pragma once

#include <vector>

#include "engine/assets/ContentReader.h"

namespace sf {

struct RecordType;
class SceneObject;

// Carries an edit of a content file over to what is already live: the components of a running
// scene or of a template's copies, and settings assets. Only fields whose value in the file
// changed between the two versions are read, and only components with such a field run
// OnEdited. Everything else keeps the value the game gave it since: a full-screen fade that the
// game has faded out stays faded out when a caption elsewhere in the same file is edited.
class LiveEdits {
 public:
  // Reads onto `record` the fields of `after` whose value differs from `before` (a field that
  // `before` lacks counts as changed); nested records are compared field by field. Fields the
  // file no longer names keep their values. True when anything was read.
  static bool ReadChanged(const RecordType& type, const Json& before, const Json& after,
                          void* record, ContentReader& reader);

  // A node's edit onto the live object built from it (objects matched by name, components by type
  // and order). Objects or components that the file no longer has are left alone; so are the
  // object's own placement, activity and structure, which play may have changed.
  static void Apply(const Json& before, const Json& node, SceneObject& live, ContentReader& reader);
  // Apply for a list of object nodes (children, or a scene's roots) onto the live objects.
  static void ApplyList(const Json& before, const Json& nodes,
                        const std::vector<SceneObject*>& live, ContentReader& reader);
};

}  // namespace sf
