/*
 * Passes each line to the live captures and, if its level is high enough, to a coloured stderr
 * logger. Captures form a linked stack: gCapture points at the innermost, and each links to the
 * one around it. Constructing a capture pushes it and destroying it pops it.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace sf {
namespace {

LogCapture* gCapture = nullptr;
LogLevel gConsoleLevel = LogLevel::Info;

// Made on first use and then kept, since spdlog refuses to register the same logger name twice.
spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto made = spdlog::stderr_color_mt("stickfall");
    made->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // Opens the logger's own filter fully, so gConsoleLevel alone decides what is shown.
    made->set_level(spdlog::level::trace);
    return made;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
  // Runs before the level check, so captures also get lines that the console drops.
  for (LogCapture* capture = gCapture; capture != nullptr; capture = capture->_outer) {
    capture->_lines.push_back({level, std::string(text)});
  }
  // The comparison relies on LogLevel being declared from least to most severe. Passing the text
  // as an argument to "{}" keeps braces inside it from being read as format fields.
  if (level >= gConsoleLevel) Console().log(ToSpdlog(level), "{}", text);
}

void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetConsoleLevel(LogLevel level) { gConsoleLevel = level; }

}  // namespace Log

LogCapture::LogCapture() : _outer(gCapture) { gCapture = this; }

LogCapture::~LogCapture() {
  // Captures are scoped, so they end in the reverse order of their start.
  gCapture = _outer;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const LogLine& line : _lines) {
    if (line.level == level && line.text == text) return true;
  }
  return false;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Compares whole lines: "saved" does not count a line "saved twice".
size_t LogCapture::Count(std::string_view text) const {
  size_t count = 0;
  for (const LogLine& line : _lines) count += line.text == text ? 1 : 0;
  return count;
}

}  // namespace sf
