/*
 * Converts numbers to their shortest round-trip text and back along one of two paths. Where the
 * feature macro reports floating-point std::to_chars, the public functions call the standard
 * library; otherwise they forward to the portable versions in detail, built on snprintf and
 * strtof. The portable versions are compiled in both cases, so a change to them is not necessarily
 * seen through ShortestText or ParseFloat.
 */
#include "engine/core/FloatText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace sf {
namespace {

// printf and strtod stand in for the standard's conversions: the fewest significant digits that
// read back as the same number, then that many digits in the form asked for.
template <class F>
F Read(const char* text) {
  // Reading a float through strtod and then narrowing it would round twice and could land on a
  // neighbouring float.
  if constexpr (sizeof(F) == sizeof(float)) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

template <class F>
std::string PortableShortest(F value, bool fixed) {
  // NaN and infinity must leave here: their printed forms have no 'e', so the strchr below would
  // return null.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char scientific[64];
  int digits = 1;
  // max_digits10 digits are enough for any value, so that last count is used without a test.
  for (; digits < std::numeric_limits<F>::max_digits10; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    if (Read<F>(scientific) == value) break;
  }
  // Printed again because a loop that ran out leaves text one digit short of digits.
  std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  char plain[512];
  // Decimals needed follow from the exponent: 0.25 is 2.5e-01, so 2 - 1 + 1 = 2; 1500 is 1.5e+03,
  // which gives -2 and is raised to 0. On equal length plain wins, as for 0.001 against 1e-03.
  std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent),
                static_cast<double>(value));
  // Like std::to_chars without a format: scientific only when it is shorter.
  if (fixed || std::strlen(plain) <= std::strlen(scientific)) return plain;
  return scientific;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <class F>
std::string StandardShortest(F value, bool fixed) {
  char buffer[512];
  const auto result = fixed ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null, so the length comes from result.ptr.
  return std::string(buffer, result.ptr);
}
#endif

}  // namespace

namespace detail {

std::string PortableShortestText(float value, bool fixed) { return PortableShortest(value, fixed); }
std::string PortableShortestText(double value, bool fixed) { return PortableShortest(value, fixed); }

bool PortableParseFloat(std::string_view text, float& value) {
  // strtof also takes leading spaces, a '+', hexadecimal and a locale's own decimal mark.
  if (text.empty() || text.size() > 256 || text.front() == '+' ||
      std::isspace(static_cast<unsigned char>(text.front())) ||
      text.find_first_of("xX") != std::string_view::npos) {
    return false;
  }
  // strtof needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  char* stop = nullptr;
  // strtof sets errno on a range error but does not clear it on success.
  errno = 0;
  const float read = std::strtof(copy.c_str(), &stop);
  if (errno == ERANGE || stop != copy.c_str() + copy.size()) return false;
  value = read;
  return true;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string ShortestText(float value, bool fixed) { return StandardShortest(value, fixed); }
std::string ShortestText(double value, bool fixed) { return StandardShortest(value, fixed); }

bool ParseFloat(std::string_view text, float& value) {
  float read = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, read);
  // from_chars accepts a leading number, so "1.5x" succeeds with stop at the x; only stop == end
  // proves that the whole text was read.
  if (text.empty() || error != std::errc() || stop != end) return false;
  value = read;
  return true;
}

#else

std::string ShortestText(float value, bool fixed) { return detail::PortableShortestText(value, fixed); }
std::string ShortestText(double value, bool fixed) { return detail::PortableShortestText(value, fixed); }
bool ParseFloat(std::string_view text, float& value) { return detail::PortableParseFloat(text, value); }

#endif

}  // namespace sf
