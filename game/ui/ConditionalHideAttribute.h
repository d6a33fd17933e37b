#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sf {
struct FieldInfo;
}

namespace stickfall {

// Tells an inspector when to hide a field, or show it greyed out, from the truth fields of the
// same record. It changes nothing in the running game.
//
// The condition holds when the source field is true (false with InverseCondition1 or its entry
// of ConditionalSourceFieldInverseBools); several sources are combined with "and", or "or" with
// UseOrLogic; Inverse turns the outcome round. While it does not hold, the field is hidden
// (HideInInspector) or greyed out.
class ConditionalHideAttribute {
 public:
  std::string ConditionalSourceField;
  std::string ConditionalSourceField2;
  std::vector<std::string> ConditionalSourceFields;
  std::vector<bool> ConditionalSourceFieldInverseBools;
  bool HideInInspector = false;
  bool Inverse = false;
  bool UseOrLogic = false;
  bool InverseCondition1 = false;
  bool InverseCondition2 = false;

  explicit ConditionalHideAttribute(std::string conditionalSourceField);
  ConditionalHideAttribute(std::string conditionalSourceField, bool hideInInspector);
  ConditionalHideAttribute(std::string conditionalSourceField, bool hideInInspector, bool inverse);
  explicit ConditionalHideAttribute(bool hideInInspector);
  ConditionalHideAttribute(std::vector<std::string> conditionalSourceFields,
                           std::vector<bool> conditionalSourceFieldInverseBools,
                           bool hideInInspector, bool inverse);
  ConditionalHideAttribute(std::vector<std::string> conditionalSourceFields, bool hideInInspector,
                           bool inverse);

  // Reads a truth field of the record by name; a name it does not know reads as true, so a
  // misspelt source never hides a field.
  using ReadBool = std::function<bool(std::string_view field)>;
  // Whether the field is shown and editable.
  bool Enabled(const ReadBool& read) const;
  bool Hidden(const ReadBool& read) const { return HideInInspector && !Enabled(read); }
  bool Greyed(const ReadBool& read) const { return !HideInInspector && !Enabled(read); }

  // The plain form, one source field that hides: as the reflected field's own hide condition,
  // which every inspector of the content layer honours. False (and the field left alone) for the
  // other forms, which only Enabled can answer.
  bool ApplyTo(sf::FieldInfo& field) const;
};

}  // namespace stickfall
