#pragma once

#include <vector>

#include "engine/services/AnalyticsSink.h"

namespace sf {

// Keeps every call, in order, for tests. Installs itself while it lives.
class RecordingSink : public AnalyticsSink {
 public:
  RecordingSink() { Install(this); }
  ~RecordingSink() override { Install(nullptr); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  void Write(const AnalyticsCall& call) override { calls.push_back(call); }
  std::vector<AnalyticsCall> calls;
};

}  // namespace sf
