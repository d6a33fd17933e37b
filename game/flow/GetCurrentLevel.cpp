#include "game/flow/GetCurrentLevel.h"

#include "engine/ui/Text.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {

std::string GetCurrentLevel::Caption(TextType type, int recordLevel) {
  static const SettingsData defaults;
  const SettingsData::UISettings& ui = (SA::Settings != nullptr ? *SA::Settings : defaults).uiSettings;
  const int n = type == TextType::levelCompleted ? recordLevel : recordLevel + 1;
  std::string caption = ui.levelText + " " + std::to_string(n);
  if (type == TextType::levelCompleted) caption += " " + ui.levelCompletedText;
  if (type == TextType::levelFailed) caption += " " + ui.levelFailedText;
  return caption;
}

void GetCurrentLevel::OnStart() {
  text = GetComponent<sf::Text>();
  if (!text) return;
  text->text = Caption(textType, SA::SaveData.level);
}

}  // namespace stickfall
