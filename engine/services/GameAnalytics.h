#pragma once

#include "engine/services/AnalyticsSink.h"

namespace sf {

// The game-analytics SDK: the game only initialises it.
class GameAnalytics {
 public:
  explicit GameAnalytics(AnalyticsSink* sink = nullptr) : _sink(sink) {}
  void Initialize() {
    (_sink ? *_sink : AnalyticsSink::Current()).Write({kSdk, "initialize"});
    _initialized = true;
  }
  bool initialized() const { return _initialized; }
  static constexpr const char* kSdk = "gameAnalytics";

 private:
  AnalyticsSink* _sink;
  bool _initialized = false;
};

}  // namespace sf
