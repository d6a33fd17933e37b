#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/services/AnalyticsSink.h"

namespace stickfall {

// The game's analytics sender: level starts and ends and custom events become app events of the
// social network, each is traced to the log while `debug` is on, and the level is timed in real
// time. Lives on the persistent framework object.
class EventScript : public sf::Component {
 public:
  using Parameters = sf::AnalyticsParameters;

  static inline bool debug = true;
  static inline sf::Ref<EventScript> eventScript;

  bool _startCountLevelTime = false;
  float _levelTime = 0;

  static void LevelStart(const Parameters& parameters);
  static void LevelStart(const std::string& eventName);
  // Adds "time" (whole seconds of the level) and reports "levelFinish".
  static void LevelEnd(Parameters parameters);
  // Traces "levelComplete_0007" or "levelFail_0007": the level in at least four digits.
  static void LevelEnd(int level, bool win);
  static void CustomEvent(const std::string& eventName, const Parameters& parameters);
  static void CustomEvent(const std::string& eventName);
  // Empties the framework's level events before a scene change.
  static void NextScene();
  static void LoadSceneFinished() {}
  static void ShowBanner() {}
  static void HideBanner() {}

  // Starts (from 0) or stops the level timer; returns the seconds counted.
  static float StartCountLevelTime(bool start);
  // The trace: the message and one "key = value" line per parameter, as one log line.
  static void DebugValues(const std::string& message, const Parameters& parameters);

  void OnCreate() override;
  void OnLateUpdate() override;
};

}  // namespace stickfall
