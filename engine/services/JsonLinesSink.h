#pragma once

#include <filesystem>
#include <string>

#include "engine/services/AnalyticsSink.h"

namespace sf {

// Appends one JSON object per call to "analytics.jsonl" in the data folder, with the wall
// time (UTC, milliseconds) and, while an engine runs, its frame number:
//   {"time":"2026-03-01T12:00:00.125Z","frame":42,"sdk":"publisher","call":"progressionStart",...}
// Each line is written and flushed at once, so a crash loses no earlier call. A file that
// cannot be written is reported and the call is lost; the game goes on.
class JsonLinesSink : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  void Write(const AnalyticsCall& call) override;
  // The whole line, without the line break; `time` is the text of the time field.
  static std::string Line(const AnalyticsCall& call, const std::string& time);
  static std::string NowUtc();
};

}  // namespace sf
