#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/ContentReader.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace sf {
class Component;
class Engine;
class SceneObject;
struct ComponentContent;
struct FieldInfo;
struct RecordType;
}  // namespace sf

namespace stickfall {

// What the inspector shows and changes, with no drawing in it: the live scene tree, the selected
// object's placement and each component's reflected fields, read and written through the same
// reflection the loader uses (so a Range clamps an edit as it clamps a file), and "Save to
// content": every value edited here is written into the file the object came from, only those
// values, in the compact layout, so the file's diff is the edit. The running game then reloads
// the file as if a designer had saved it by hand.
class InspectorModel {
 public:
  explicit InspectorModel(sf::Engine& engine) : _engine(engine) {}

  // The root objects of the active scene, then of the persistent scene.
  std::vector<sf::SceneObject*> Roots() const;

  void Select(sf::SceneObject* object) { _selected = object; }
  sf::SceneObject* selected() const { return _selected.Get(); }

  struct ComponentEntry {
    sf::Component* component = nullptr;
    // Null for a component type content cannot name: it is listed without fields.
    const sf::ComponentContent* content = nullptr;
    std::string typeName;
    void* record = nullptr;  // the component as its reflected class
  };
  // The selected object's live components, in order.
  std::vector<ComponentEntry> Components() const;

  // A field's value as content writes it; references read as the path of the object they point
  // to (from its scene root), assets as their resource path.
  static sf::Json ValueOf(const sf::FieldInfo& field, const void* record);
  // False while the field's HideUnless truth field has the other value.
  static bool Shown(const sf::RecordType& type, const sf::FieldInfo& field, const void* record);
  // Values the inspector edits: truths, numbers, texts, enumerations, vectors, colours,
  // rotations, layer masks, curves, lists and records of those. References and event lists are
  // shown, not edited: a path typed by hand is the file's job.
  static bool Editable(const sf::FieldInfo& field);

  // Sets a field of a live component through the loader (its Range applies) and runs OnEdited, as
  // a content edit does. False, with `problem` set, when the value is refused.
  bool SetField(const ComponentEntry& entry, const sf::FieldInfo& field, const sf::Json& value,
                std::string& problem);
  // The selected object's own values; rotations are Euler degrees.
  void SetActive(sf::SceneObject& object, bool active);
  void SetLocalPosition(sf::SceneObject& object, const glm::vec3& position);
  void SetLocalEulerAngles(sf::SceneObject& object, const glm::vec3& degrees);
  void SetLocalScale(sf::SceneObject& object, const glm::vec3& scale);

  // Values edited since the last save.
  size_t editCount() const { return _edits.size(); }

  struct SaveReport {
    std::vector<std::string> files;     // resource paths written
    std::vector<std::string> problems;  // edits that could not be written, and why
    int values = 0;                     // values written
  };
  // Writes every edit into its content file and has the asset watcher (when there is one) reload
  // the files at once. Edits that were written are forgotten; the others stay, with a problem.
  SaveReport SaveToContent();

 private:
  struct Edit {
    sf::Ref<sf::SceneObject> object;
    int component = -1;  // index among the object's components; -1: the object's own value
    int rank = 0;        // how many components of the same type come before it
    std::string componentType;
    std::string key;     // field name, or "active", "position", "rotation", "scale"
    sf::Json value;
    sf::Json before;  // the value before the first edit
    bool rotation = false;  // written as Euler degrees unless the file holds a quaternion
  };
  void Record(Edit edit);

  sf::Engine& _engine;
  sf::Ref<sf::SceneObject> _selected;
  std::vector<Edit> _edits;
};

}  // namespace stickfall
