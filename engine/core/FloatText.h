#pragma once

#include <string>
#include <string_view>

namespace sf {

// Floating-point numbers to and from text as std::to_chars and std::from_chars write and read
// them: the shortest text that reads back as the same number, and a parse of the whole text (no
// leading space, no '+', no hexadecimal). Some standard libraries still lack the floating-point
// forms of those two; where they are present, they do the work.
//
// `fixed` writes plain decimals ("0.25", "1500"); otherwise the shorter of plain and scientific
// ("1e-07").
std::string ShortestText(float value, bool fixed);
std::string ShortestText(double value, bool fixed);
// False, leaving `value` as it was, unless the whole text is one number that fits.
bool ParseFloat(std::string_view text, float& value);

}  // namespace sf

namespace sf::detail {
// The stand-ins used where the standard library lacks the conversions; always built, so a test
// holds them to the standard's answers.
std::string PortableShortestText(float value, bool fixed);
std::string PortableShortestText(double value, bool fixed);
bool PortableParseFloat(std::string_view text, float& value);
}  // namespace sf::detail
