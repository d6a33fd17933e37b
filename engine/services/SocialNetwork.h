#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsSink.h"

namespace sf {

struct SocialNetworkOptions {
  // A setting of the game (15 digits), never written into code.
  std::string applicationId;
  std::string clientToken;
  bool cookies = true;
  bool logging = true;
  bool statusChecks = true;
  bool frictionlessRequests = true;
  bool parseWebMarkup = false;
  std::string locale = "en_US";
};

// The social-network SDK as the game uses it: initialise once, then log app events. Nothing
// is read back and nothing waits. Calls go to the current AnalyticsSink, or to `sink`.
class SocialNetwork {
 public:
  explicit SocialNetwork(AnalyticsSink* sink = nullptr) : _sink(sink) {}

  // An application id that is not 15 digits is reported; the call is still made, as the
  // SDK itself would be called with it.
  void Init(const SocialNetworkOptions& options);
  bool initialized() const { return _initialized; }
  void LogAppEvent(std::string_view name, const AnalyticsParameters& parameters,
                   std::optional<double> valueToSum = std::nullopt);

  static constexpr const char* kSdk = "socialNetwork";

 private:
  AnalyticsSink& Sink() const { return _sink ? *_sink : AnalyticsSink::Current(); }
  AnalyticsSink* _sink;
  bool _initialized = false;
};

}  // namespace sf
