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

}  // namespace sf::content
