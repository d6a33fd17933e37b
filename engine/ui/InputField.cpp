/*
 * Edits a UTF-8 string and reports each change. Clicks take the shared focus; keys become typed
 * text, and both typing and replacing pass through Append, which applies the content type and the
 * limit. Changed then updates the label before listeners run.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace sf {
namespace {

size_t CodepointCount(std::string_view utf8) {
  size_t count = 0;
  for (size_t at = 0; at < utf8.size();) {
    Font::DecodeUtf8(utf8, at);
    ++count;
  }
  return count;
}

}  // namespace

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled()) return;
  _focused = this;
}

void InputField::DeactivateInputField() {
  // Only the holder clears the focus, so disabling another field leaves it alone.
  if (isFocused()) _focused = nullptr;
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

bool InputField::Accepts(char32_t codepoint, size_t at) const {
  if (codepoint < 0x20 || codepoint == 0x7F || codepoint == 0xFFFD) return false;
  if (contentType == InputContentType::IntegerNumber) {
    // `at` is the text's length so far, so a minus passes only as the first character: "5-" stays
    // "5".
    return (codepoint >= '0' && codepoint <= '9') || (codepoint == '-' && at == 0);
  }
  return true;
}

void InputField::SetText(std::string_view value) {
  // Compared after filtering, so a value that filters down to the current text raises no event.
  const std::string before = text;
  text.clear();
  Append(value);
  if (text != before) Changed();
}

void InputField::TypeText(std::string_view typed) {
  if (Append(typed)) Changed();
}

bool InputField::Append(std::string_view typed) {
  size_t count = CodepointCount(text);
  bool appended = false;
  for (size_t at = 0; at < typed.size();) {
    const size_t begin = at;
    const char32_t codepoint = Font::DecodeUtf8(typed, at);
    // The limit counts codepoints, not bytes; a text already over it is kept but takes nothing
    // more.
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    if (!Accepts(codepoint, text.size())) continue;
    text.append(typed.substr(begin, at - begin));
    ++count;
    appended = true;
  }
  return appended;
}

void InputField::Changed() {
  ShowText();
  onValueChanged.Invoke(text);
}

void InputField::Backspace() {
  if (text.empty()) return;
  // Walks back over continuation bytes to the lead byte, so a two-byte "é" goes whole.
  size_t last = text.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
  text.erase(last);
  Changed();
}

void InputField::Submit() {
  // Focus goes first, so a listener that activates a field keeps that focus.
  DeactivateInputField();
  onEndEdit.Invoke(text);
}

bool InputField::TypeKey(Key key) {
  if (key >= Key::Num0 && key <= Key::Num9) {
    const char digit = static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::Num0)));
    TypeText(std::string_view(&digit, 1));
    return true;
  }
  if (key >= Key::A && key <= Key::Z) {
    const char letter = static_cast<char>('a' + (static_cast<int>(key) - static_cast<int>(Key::A)));
    TypeText(std::string_view(&letter, 1));
    return true;
  }
  switch (key) {
    case Key::Space: TypeText(" "); return true;
    case Key::Backspace: Backspace(); return true;
    case Key::Return: Submit(); return true;
    default: return false;
  }
}

void InputField::ShowText() {
  if (Text* label = textComponent.Get()) label->text = text;
}

}  // namespace sf
