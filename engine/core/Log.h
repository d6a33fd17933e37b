#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine's log. Lines go to the console through spdlog; while a LogCapture lives they are
// also recorded, so tests can assert the exact texts the game writes.
namespace Log {
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Lines below this level are dropped (the console shows Info and above by default).
void SetConsoleLevel(LogLevel level);
}  // namespace Log

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

// Records every line written while it lives (all levels, Debug included). Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  bool Contains(LogLevel level, std::string_view text) const;
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { _lines.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogLine> _lines;
  LogCapture* _outer;
};

}  // namespace sf
