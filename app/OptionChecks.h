#pragma once

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace stickfall {

// A file or folder option given an empty text: without this check it reads as not given at all,
// so `--data-dir ""` played on the player's own data folder and `--record ""` recorded nothing,
// both with exit 0.
inline CLI::Validator NonEmpty(const std::string& what) {
  return CLI::Validator(
      [what](const std::string& text) { return text.empty() ? "expected " + what + ", not an empty text" : std::string(); },
      "");
}

// CLI11's range check lets "nan" through (no comparison with it is true), and a NaN skill or time
// limit plays on as if nothing were wrong: only finite numbers are taken.
inline CLI::Validator FiniteNumber(const std::string& what) {
  return CLI::Validator(
      [what](const std::string& text) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value)
                   ? std::string()
                   : "expected " + what + ", not \"" + text + "\"";
      },
      "");
}

}  // namespace stickfall
