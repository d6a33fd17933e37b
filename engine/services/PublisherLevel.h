/*
 * Reports the start, completion or failure of one numbered level as an analytics call.
 */
#pragma once

#include "engine/services/AnalyticsSink.h"

namespace sf {

// The publisher SDK's report object for one level number (counting from 1).
class PublisherLevel {
 public:
  PublisherLevel(int number, AnalyticsSink* sink) : _number(number), _sink(sink) {}
  int number() const { return _number; }
  void ProgressionStart() { Report("progressionStart"); }
  void ProgressionComplete() { Report("progressionComplete"); }
  void ProgressionFailed() { Report("progressionFailed"); }

 private:
  // With a null sink the current one is looked up on each report, so a sink installed after
  // construction still receives later calls.
  void Report(const char* call) {
    AnalyticsCall made{"publisher", call};
    made.arguments["level"] = _number;
    (_sink ? *_sink : AnalyticsSink::Current()).Write(made);
  }
  int _number;
  AnalyticsSink* _sink;
};

}  // namespace sf
