#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"
#include "engine/input/PointerHandlers.h"

namespace sf {

class Text;

enum class InputContentType {
  Standard,
  // Digits, with one minus sign allowed in front.
  IntegerNumber,
};

// A one-line text the player types into. A click on the element (its object needs a Graphic
// that catches the pointer) gives it the focus; at most one field has the focus at a time, and
// a field loses it when disabled. Typed text arrives through TypeText, or TypeKey from whoever
// reads the keyboard; the field shows its text on `textComponent`.
class InputField : public Component, public IPointerClickHandler {
 public:
  std::string text;
  Ref<Text> textComponent;
  InputContentType contentType = InputContentType::Standard;
  // The most characters the text may hold; 0 for no limit.
  int characterLimit = 0;
  Event<const std::string&> onValueChanged;
  // Editing ended by submitting (the Return key): the text at that moment.
  Event<const std::string&> onEndEdit;

  // The field that has the focus, or nullptr.
  static InputField* Focused() { return _focused.Get(); }
  bool isFocused() const { return _focused.Get() == this; }
  void ActivateInputField();
  void DeactivateInputField();

  // Replaces the text (cut to the content type and limit), without ending the edit.
  void SetText(std::string_view value);
  // Appends typed UTF-8 text; characters the content type refuses are dropped, and so is what
  // would pass the character limit.
  void TypeText(std::string_view typed);
  // Removes the last character.
  void Backspace();
  // Ends the edit: the focus goes and onEndEdit runs.
  void Submit();
  // A key pressed while focused: digits, letters (lower case), space, Backspace, Return.
  // False for a key the field does not use.
  bool TypeKey(Key key);

  void OnPointerClick(const PointerEventData& data) override;
  void OnEnable() override { ShowText(); }
  void OnDisable() override;

 private:
  bool Accepts(char32_t codepoint, size_t at) const;
  bool Append(std::string_view typed);
  void Changed();
  void ShowText();

  static inline Ref<InputField> _focused;
};

}  // namespace sf
