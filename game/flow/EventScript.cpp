/*
 * Static calls work on the one instance held in eventScript. Starting a level zeroes its clock,
 * OnLateUpdate advances it, and the LevelEnd that takes parameters stops it and reports the total.
 * Overloads that take parameters send an app event and then trace it; the others only trace.
 */
#include "game/flow/EventScript.h"

#include <cstdio>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/SocialNetwork.h"
#include "game/framework/SA.h"

namespace stickfall {
namespace {

void SendAppEvent(const std::string& name, const EventScript::Parameters& parameters) {
  sf::SocialNetwork().LogAppEvent(name, parameters);
}

std::string ValueText(const sf::AnalyticsValue& value) {
  if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

}  // namespace

void EventScript::OnCreate() {
  // A second instance switches itself off, so the registered one keeps the clock.
  if (eventScript && eventScript.Get() != this) {
    SetEnabled(false);
    return;
  }
  eventScript = this;
}

void EventScript::OnLateUpdate() {
  if (eventScript.Get() == this && _startCountLevelTime) {
    _levelTime += engine().time.unscaledDeltaTime();
  }
}

float EventScript::StartCountLevelTime(bool start) {
  if (!eventScript) return 0;
  if (start) eventScript->_levelTime = 0;
  eventScript->_startCountLevelTime = start;
  // Stopping leaves the total in place, so a second stop returns the same seconds.
  return eventScript->_levelTime;
}

void EventScript::DebugValues(const std::string& message, const Parameters& parameters) {
  if (!debug) return;
  std::string text = message + "\n";
  for (const auto& [key, value] : parameters) text += key + " = " + ValueText(value) + "\n";
  sf::Log::Info(text);
}

void EventScript::LevelStart(const Parameters& parameters) {
  // The event is sent as levelStart but traced as level_start, so the two spellings have to be
  // searched for separately.
  SendAppEvent("levelStart", parameters);
  DebugValues("level_start", parameters);
  StartCountLevelTime(true);
}

void EventScript::LevelStart(const std::string& eventName) {
  DebugValues(eventName, {});
  StartCountLevelTime(true);
}

void EventScript::LevelEnd(Parameters parameters) {
  const float seconds = StartCountLevelTime(false);
  // The cast drops the fraction: 83.9 seconds are reported as 83.
  parameters.emplace_back("time", static_cast<int64_t>(seconds));
  SendAppEvent("levelFinish", parameters);
  DebugValues("level_finish", parameters);
}

void EventScript::LevelEnd(int level, bool win) {
  // At least four digits after the sign: level -5 reads "-0005", as the number format does.
  char number[24];
  // Widened before the sign is removed, because negating the lowest int would overflow.
  const long long value = level;
  std::snprintf(number, sizeof(number), "%s%04lld", value < 0 ? "-" : "", value < 0 ? -value : value);
  DebugValues(std::string(win ? "levelComplete_" : "levelFail_") + number, {});
}

void EventScript::CustomEvent(const std::string& eventName, const Parameters& parameters) {
  SendAppEvent(eventName, parameters);
  DebugValues(eventName, parameters);
}

void EventScript::CustomEvent(const std::string& eventName) { DebugValues(eventName, {}); }

void EventScript::NextScene() {
  SA::onStart.Clear();
  SA::onEnd.Clear();
}

}  // namespace stickfall
