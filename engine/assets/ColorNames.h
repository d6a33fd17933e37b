#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace sf::content {

// A colour field in content may name its colour ("Go Green") instead of giving its numbers: the
// game says where the names come from (its palette). Without a source, or for a name it does not
// know, the field is reported like any other wrong value and keeps what it had.
using ColorLookup = bool (*)(std::string_view name, glm::vec4& color);
void SetColorNames(ColorLookup lookup);
// False when no source is set or it does not know the name.
bool FindColorName(std::string_view name, glm::vec4& color);

// A text's size may likewise name a step of the game's type scale ("fontSize": "Body"), so every
// panel's text takes its size from one list.
using TextSizeLookup = bool (*)(std::string_view name, int& size);
void SetTextSizeNames(TextSizeLookup lookup);
// False when no source is set or it does not know the name.
bool FindTextSizeName(std::string_view name, int& size);

}  // namespace sf::content
