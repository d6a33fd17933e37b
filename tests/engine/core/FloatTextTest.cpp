// The number conversions some standard libraries lack: the stand-ins must give exactly what the
// standard's to_chars and from_chars give, since content files are written and read with them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/FloatText.h"

namespace {

// Gives the reference text. Without a format, to_chars picks the shortest text that reads back as
// the same value, in fixed or scientific form.
template <class F>
std::string Standard(F value, bool fixed) {
  // The longest texts here are tiny values in fixed form: 5e-324 takes "0." and 324 digits, 326
  // characters in all.
  char buffer[512];
  const auto result = fixed ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is cut at the returned end.
  return std::string(buffer, result.ptr);
}

TEST(FloatText, StandInsWriteWhatTheStandardWrites) {
  const std::vector<double> values = {
      0.0, -0.0, 1.0, 0.1, 0.25, -2.5, 1.0 / 3.0, 100.0, 1500.0, 123456.789, 0.000001,
      9.999999e-7, 1e-7, 1.5e-12, 1e15, 9.99e15, 1e16, 1.2345678901234567e16, 3e38, 1e300,
      5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::min()};
  for (const double value : values) {
    for (const bool fixed : {false, true}) {
      if (fixed && std::fabs(value) > 1e30) continue;  // hundreds of digits, rightly, but long
      EXPECT_EQ(sf::detail::PortableShortestText(value, fixed), Standard(value, fixed))
          << value << (fixed ? " fixed" : "");
      // Floats need their own check, as their shortest text differs: 0.1 as a float is not the
      // double 0.1.
      const float single = static_cast<float>(value);
      // 1e300 and the largest double do not fit a float and become infinite.
      if (!std::isfinite(single)) continue;
      EXPECT_EQ(sf::detail::PortableShortestText(single, fixed), Standard(single, fixed))
          << single << (fixed ? " fixed (float)" : " (float)");
    }
  }
}

TEST(FloatText, StandInReadsOnlyWhatTheStandardReads) {
  struct Case {
    const char* text;
    bool read;
    float value;
  };
  // The whole text must be a number. Leading or trailing spaces, a plus sign and a hex prefix are
  // refused, and so is 1e99, which is too large for a float.
  const Case cases[] = {
      {"1.5", true, 1.5f},   {"-0.25", true, -0.25f}, {"3", true, 3.0f},  {"1e3", true, 1000.0f},
      {".5", true, 0.5f},    {"", false, 0},          {" 1", false, 0},   {"+1", false, 0},
      {"1 ", false, 0},      {"1.5x", false, 0},      {"0x10", false, 0}, {"1e99", false, 0},
      {"abc", false, 0},     {"-", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects 7, so finding it afterwards proves that nothing was written.
    float portable = 7;
    float standard = 7;
    EXPECT_EQ(sf::detail::PortableParseFloat(c.text, portable), c.read) << '"' << c.text << '"';
    EXPECT_EQ(sf::ParseFloat(c.text, standard), c.read) << '"' << c.text << '"';
    if (c.read) {
      EXPECT_EQ(portable, c.value) << c.text;
      EXPECT_EQ(standard, c.value) << c.text;
    } else {
      EXPECT_EQ(portable, 7) << "a refused text leaves the value as it was: " << c.text;
      EXPECT_EQ(standard, 7) << c.text;
    }
  }
}

}  // namespace
