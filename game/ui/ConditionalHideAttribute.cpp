/*
 * Reduces a field's named boolean conditions to one answer: shown and editable, or not. The
 * constructors store what they are given and leave the other flags at their defaults. Enabled then
 * reads each source through a callback and combines the values, while ApplyTo translates the
 * simplest form into the reflected field's own condition. For that form the two have to agree, so
 * a change to the inversion rules belongs in both.
 */
#include "game/ui/ConditionalHideAttribute.h"

#include "engine/assets/Reflect.h"

namespace stickfall {

ConditionalHideAttribute::ConditionalHideAttribute(std::string conditionalSourceField)
    : ConditionalSourceField(std::move(conditionalSourceField)) {}

ConditionalHideAttribute::ConditionalHideAttribute(std::string conditionalSourceField,
                                                   bool hideInInspector)
    : ConditionalSourceField(std::move(conditionalSourceField)), HideInInspector(hideInInspector) {}

ConditionalHideAttribute::ConditionalHideAttribute(std::string conditionalSourceField,
                                                   bool hideInInspector, bool inverse)
    : ConditionalSourceField(std::move(conditionalSourceField)),
      HideInInspector(hideInInspector),
      Inverse(inverse) {}

ConditionalHideAttribute::ConditionalHideAttribute(bool hideInInspector)
    : HideInInspector(hideInInspector) {}

ConditionalHideAttribute::ConditionalHideAttribute(
    std::vector<std::string> conditionalSourceFields,
    std::vector<bool> conditionalSourceFieldInverseBools, bool hideInInspector, bool inverse)
    : ConditionalSourceFields(std::move(conditionalSourceFields)),
      ConditionalSourceFieldInverseBools(std::move(conditionalSourceFieldInverseBools)),
      HideInInspector(hideInInspector),
      Inverse(inverse) {}

ConditionalHideAttribute::ConditionalHideAttribute(std::vector<std::string> conditionalSourceFields,
                                                   bool hideInInspector, bool inverse)
    : ConditionalSourceFields(std::move(conditionalSourceFields)),
      HideInInspector(hideInInspector),
      Inverse(inverse) {}

bool ConditionalHideAttribute::Enabled(const ReadBool& read) const {
  bool enabled = true;
  bool any = false;
  const auto combine = [&](std::string_view field, bool inverse) {
    if (field.empty()) return;
    const bool value = read(field) != inverse;
    // The first named source replaces the starting true instead of joining it; otherwise "or"
    // could never come out false. With no source named, the result stays true until Inverse is
    // applied.
    if (!any) {
      enabled = value;
      any = true;
    } else {
      enabled = UseOrLogic ? enabled || value : enabled && value;
    }
  };
  combine(ConditionalSourceField, InverseCondition1);
  combine(ConditionalSourceField2, InverseCondition2);
  for (size_t i = 0; i < ConditionalSourceFields.size(); ++i) {
    // The inverse list may be shorter than the source list: a source without an entry is not
    // inverted.
    const bool inverse = i < ConditionalSourceFieldInverseBools.size() && ConditionalSourceFieldInverseBools[i];
    combine(ConditionalSourceFields[i], inverse);
  }
  return Inverse ? !enabled : enabled;
}

bool ConditionalHideAttribute::ApplyTo(sf::FieldInfo& field) const {
  const bool single = !ConditionalSourceField.empty() && ConditionalSourceField2.empty() &&
                      ConditionalSourceFields.empty();
  if (!single || !HideInInspector) return false;
  // Two inversions cancel out, as in Enabled: with neither or both set the field shows while the
  // source is true, with just one set while it is false.
  field.HideUnless(ConditionalSourceField, !(Inverse != InverseCondition1));
  return true;
}

}  // namespace stickfall
