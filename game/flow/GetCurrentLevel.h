#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Text;
}

namespace stickfall {

// Writes a level caption on the text of its own object before its first frame ("LEVEL 4",
// "LEVEL 3 COMPLETED!", "LEVEL 3 FAILED!" with the default texts). On a panel that starts
// hidden that is when the panel is first shown, so a win caption reads the level just won.
class GetCurrentLevel : public sf::Component {
 public:
  enum class TextType { level = 0, levelCompleted = 1, levelFailed = 2 };

  TextType textType = TextType::level;
  sf::Ref<sf::Text> text;

  // The caption for a record level; the record has already advanced after a win.
  static std::string Caption(TextType type, int recordLevel);

  void OnStart() override;
};

}  // namespace stickfall
