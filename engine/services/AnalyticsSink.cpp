/*
 * Holds the process-wide choice of analytics sink and turns event parameters into JSON.
 */
#include "engine/services/AnalyticsSink.h"

#include "engine/services/JsonLinesSink.h"

namespace sf {
namespace {

AnalyticsSink*& Installed() {
  static AnalyticsSink* sink = nullptr;
  return sink;
}

}  // namespace

AnalyticsSink& AnalyticsSink::Current() {
  if (Installed() != nullptr) return *Installed();
  // Built on the first call that finds no installed sink, then reused.
  static JsonLinesSink file;
  return file;
}

void AnalyticsSink::Install(AnalyticsSink* sink) { Installed() = sink; }

nlohmann::ordered_json ToJson(const AnalyticsParameters& parameters) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // A repeated key keeps its first position but takes the last value.
  for (const auto& [key, value] : parameters) {
    std::visit([&, &key = key](const auto& v) { object[key] = v; }, value);
  }
  return object;
}

}  // namespace sf
