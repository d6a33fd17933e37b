/*
 * Turns a finished attempt into its printed line and CSV row, and writes those rows to a file.
 * Both texts format their fractions through ShortNumber. The writer owns one open file: Open puts
 * the header in first, Write appends rows, and after a failed Open there is no file, so Write
 * returns false.
 */
#include "app/autopilot/LevelOutcome.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace stickfall {

std::string ShortNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char text[64];
  std::snprintf(text, sizeof(text), "%.3f", value);
  // The fixed three decimals guarantee a point, which stops the trimming: "41.200" becomes "41.2",
  // and "100.000" becomes "100" and not "1".
  std::string number = text;
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  // A tiny negative such as -0.0004 prints as "-0.000" and is trimmed to "-0".
  if (number == "-0") number = "0";
  return number;
}

double ResidentMegabytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(file, "%lu %lu", &size, &resident);
  std::fclose(file);
  if (read != 2) return 0;
  const long page = ::sysconf(_SC_PAGESIZE);
  // The second field counts pages: 2560 pages of 4096 bytes give 10 MB.
  return static_cast<double>(resident) * static_cast<double>(page > 0 ? page : 4096) / (1024.0 * 1024.0);
}

std::string LevelOutcome::Line() const {
  // Rounded to tenths for reading, 41.26 to 41.3; the CSV row keeps up to three decimals.
  return "level " + std::to_string(level) + ": " + (won ? "won" : "lost") + " in " +
         ShortNumber(std::round(seconds * 10) / 10) + " s, coins " + std::to_string(coins) + " (+" +
         std::to_string(coinsEarned) + " -" + std::to_string(coinsSpent) + "), weapon " +
         std::to_string(weaponType + 1) + " (" + weaponName + "), " + std::to_string(shots) +
         " shots, " + std::to_string(kills) + " kills" +
         (attempt > 1 ? ", attempt " + std::to_string(attempt) : "");
}

// The order must match kCsvHeader, so change both together. The weapon type is the raw index here,
// one less than the number in Line.
std::string LevelOutcome::CsvRow() const {
  return std::to_string(level) + "," + std::to_string(seed) + "," + ShortNumber(skill) + "," +
         std::to_string(attempt) + "," + (won ? "won" : "lost") + "," + ShortNumber(seconds) + "," +
         std::to_string(shots) + "," + std::to_string(kills) + "," + std::to_string(coinsEarned) +
         "," + std::to_string(coinsSpent) + "," + std::to_string(coins) + "," +
         std::to_string(weaponType) + "," + std::to_string(merges) + "," + ShortNumber(speed) + "," +
         ShortNumber(rssMb);
}

LevelOutcomeWriter::~LevelOutcomeWriter() {
  if (_file != nullptr) std::fclose(_file);
}

bool LevelOutcomeWriter::Open(const std::string& path, std::string& error) {
  if (_file != nullptr) std::fclose(_file);
  _file = std::fopen(path.c_str(), "w");
  if (_file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // Flushing now brings out a write error that buffering would hide until later.
  if (std::fprintf(_file, "%s\n", LevelOutcome::kCsvHeader) < 0 || std::fflush(_file) != 0) {
    // The reason is read before fclose, which may change errno.
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::fclose(_file);
    _file = nullptr;
    return false;
  }
  return true;
}

bool LevelOutcomeWriter::Write(const LevelOutcome& outcome) {
  if (_file == nullptr) return false;
  return std::fprintf(_file, "%s\n", outcome.CsvRow().c_str()) >= 0 && std::fflush(_file) == 0;
}

}  // namespace stickfall
