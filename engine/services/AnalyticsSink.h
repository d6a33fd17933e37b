#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace sf {

// Parameters of an analytics event: text keys with whole-number or text values, kept in the
// order they were given (the trace and the file show them in that order).
using AnalyticsValue = std::variant<int64_t, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// One call of an SDK adapter: which SDK, which operation, and its arguments.
struct AnalyticsCall {
  std::string sdk;
  std::string call;
  nlohmann::ordered_json arguments = nlohmann::ordered_json::object();
};

// Where the SDK adapters send their calls. The process's default writes them to the data
// folder (JsonLinesSink); tests install a RecordingSink.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Write(const AnalyticsCall& call) = 0;

  // The installed sink, else the process's JsonLinesSink.
  static AnalyticsSink& Current();
  // nullptr goes back to the default. The caller keeps the sink alive while installed.
  static void Install(AnalyticsSink* sink);
};

nlohmann::ordered_json ToJson(const AnalyticsParameters& parameters);

}  // namespace sf
