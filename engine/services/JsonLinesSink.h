#pragma once

#include <filesystem>
#include <string>

#include "engine/services/AnalyticsSink.h"

namespace sf {

// Appends one JSON object per call to "analytics.jsonl" in the data folder, with the wall
// time (UTC, milliseconds) and, while an engine runs, its frame number:
//   {"time":"2026-03-01T12:00:00.125Z","frame":42,"sdk":"publisher","call":"progressionStart",...}
// Each line is written and flushed at once, so a crash loses no earlier call. A file that
// cannot be written (a full disk, a read-only folder) loses the call and the game goes on; the
// first such call is reported, the ones after it are not until a line is written again.
class JsonLinesSink : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  void Write(const AnalyticsCall& call) override;
  // The whole line, without the line break; `time` is the text of the time field.
  static std::string Line(const AnalyticsCall& call, const std::string& time);
  static std::string NowUtc();

 private:
  int _failedCalls = 0;  // in a row, since the last line written
};

}  // namespace sf
