/*
 * Translates social-network SDK calls into analytics calls and writes them to the chosen sink.
 * Init checks the application id and records the options; LogAppEvent writes each event
 * independently and does not consult the initialized flag.
 */
#include "engine/services/SocialNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace sf {

void SocialNetwork::Init(const SocialNetworkOptions& options) {
  const std::string& id = options.applicationId;
  // The unsigned char parameter matters because isdigit is undefined for negative values. An empty
  // id passes all_of, so the length test is what catches it.
  const bool digits = std::all_of(id.begin(), id.end(),
                                  [](unsigned char c) { return std::isdigit(c) != 0; });
  if (id.size() != 15 || !digits) {
    Log::Warning("Social network: the application id should be 15 digits, got '" + id + "'");
  }
  AnalyticsCall call{kSdk, "init"};
  // The token is a credential: the file records whether one was given, never its text.
  call.arguments = {{"applicationId", id},
                    {"clientToken", !options.clientToken.empty()},
                    {"cookies", options.cookies},
                    {"logging", options.logging},
                    {"statusChecks", options.statusChecks},
                    {"frictionlessRequests", options.frictionlessRequests},
                    {"parseWebMarkup", options.parseWebMarkup},
                    {"locale", options.locale}};
  Sink().Write(call);
  _initialized = true;
}

void SocialNetwork::LogAppEvent(std::string_view name, const AnalyticsParameters& parameters,
                                std::optional<double> valueToSum) {
  AnalyticsCall call{kSdk, "appEvent"};
  call.arguments["name"] = std::string(name);
  // Tests presence, not value: a given 0 is written, while an absent value leaves the key out.
  if (valueToSum) call.arguments["valueToSum"] = *valueToSum;
  call.arguments["parameters"] = ToJson(parameters);
  Sink().Write(call);
}

}  // namespace sf
