/*
 * Turns each analytics call into one line of JSON and appends it to a file in the data folder.
 * Write stamps the time, lets Line build the text, then checks the stream, using the failure
 * counter to report an outage once and its end once.
 */
#include "engine/services/JsonLinesSink.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sf {

std::string JsonLinesSink::NowUtc() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The remainder is the part within the second: 5125 ms gives 125, printed as .125Z after the
  // seconds.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  return text;
}

std::string JsonLinesSink::Line(const AnalyticsCall& call, const std::string& time) {
  nlohmann::ordered_json line;
  line["time"] = time;
  if (Engine::Exists()) line["frame"] = Engine::Get().time.frameCount();
  line["sdk"] = call.sdk;
  line["call"] = call.call;
  // Arguments share the top level with the fixed fields, so one named "time" would replace the
  // timestamp.
  for (const auto& [key, value] : call.arguments.items()) line[key] = value;
  // Replacing bad UTF-8 keeps one odd event name from making the whole line unreadable.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesSink::Write(const AnalyticsCall& call) {
  const std::filesystem::path path = DataFolder::Path() / kFileName;
  std::ofstream file(path, std::ios::app | std::ios::binary);
  file << Line(call, NowUtc()) << '\n';
  // Flushing before the test brings buffered write errors, such as a full disk, to light here.
  file.flush();
  if (!file) {
    // Three failures in a row log one error; the next success reports 3 lost and resets the count.
    if (_failedCalls++ == 0) {
      Log::Error("Cannot write the analytics call " + call.call + " to " + path.string() +
                 "; later calls are lost too until one can be written.");
    }
    return;
  }
  if (_failedCalls > 0) {
    Log::Info("Analytics calls are written to " + path.string() + " again, after " +
              std::to_string(_failedCalls) + " lost.");
    _failedCalls = 0;
  }
}

}  // namespace sf
