#include "game/flow/DevPanel.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/framework/SA.h"

namespace stickfall {

int DevPanel::ParseLevel(std::string_view text) {
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < 0) return -1;
  return value;
}

void DevPanel::Call() {
  if (!ipf) return;
  const int level = ParseLevel(ipf->text);
  if (level < 0) {
    const std::string refusal = "\"" + ipf->text + "\" is not a level index (a whole number from 0)";
    sf::Log::Warning("DevPanel: " + refusal);
    if (message) message->text = refusal;
    return;
  }
  SA::SaveData.level = level;
  if (message) message->text.clear();
}

void DevPanel::ResetData() {
  SA::SaveData = {};
  if (message) message->text.clear();
  // The board, the weapon and the coins on screen are the old record's, and the next change of
  // the board would save its old pieces into the new record (and a weapon cell above the new
  // record's weaponLevel): the scene is loaded again at once, from the new record, which is
  // written first.
  const int scene = gameObject().scene().buildIndex();
  if (scene < 0) return;
  SA::SetIsGame(false);
  SA::Save();
  SA::LoadScene(scene);
}

void DevPanel::EndLevel(bool win) { SA::EndGame(win, 1, true, true); }

void DevPanel::OnUpdate() {
  sf::InputField* field = ipf.Get();
  if (field == nullptr || !field->isFocused()) return;
  const sf::Input* input = engine().FindSystem<sf::Input>();
  if (input == nullptr) return;
  for (int key = 1; key < sf::kKeyCount; ++key) {
    if (input->keyPressed(static_cast<sf::Key>(key))) field->TypeKey(static_cast<sf::Key>(key));
  }
}

}  // namespace stickfall
