#pragma once

#include <string_view>

namespace sf::WebAddress {

// True for an http or https address with a host and no spaces or control characters: the
// only addresses the game hands to the system's opener. Everything else (file:, javascript:,
// custom schemes, text that could be read as an option) is refused.
bool IsOpenable(std::string_view address);

}  // namespace sf::WebAddress
