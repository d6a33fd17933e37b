/*
 * Follows analytics calls from the service classes to the sink that receives them. Creating a
 * RecordingSink is enough to catch the calls in memory; with none alive they go to a file of JSON
 * lines in the data folder. OneLevel() produces the same six calls for both paths, so the tests
 * can check order, field types and counts against one known sequence. The last tests use the file
 * sink directly, for the layout of a line and for recovery after failed writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/services/GameAnalytics.h"
#include "engine/services/JsonLinesSink.h"
#include "engine/services/Publisher.h"
#include "engine/services/RecordingSink.h"
#include "engine/services/SocialNetwork.h"

namespace sf {
namespace {

using Json = nlohmann::ordered_json;

// The id has the expected 15 digits, so Init logs no complaint about it.
SocialNetworkOptions Options() {
  SocialNetworkOptions options;
  options.applicationId = "123456789012345";
  return options;
}

// The calls the game makes around one level, through whichever sink is current.
void OneLevel() {
  SocialNetwork social;
  social.Init(Options());
  GameAnalytics analytics;
  analytics.Initialize();
  Publisher publisher;
  PublisherLevel level = publisher.Level(3);
  level.ProgressionStart();
  // The values spell out their types because the recorded JSON must keep 3 as a number and the
  // empty result as a string.
  social.LogAppEvent("levelStart", {{"level_number", int64_t{3}}, {"result", std::string("")},
                                    {"attempt", int64_t{1}}});
  level.ProgressionComplete();
  // Each level handle carries its own number, so this last call is recorded with 4 although level
  // 3 was played before it.
  publisher.Level(4).ProgressionFailed();
}

TEST(Analytics, RecordingSinkKeepsTheCallsInOrder) {
  RecordingSink sink;
  OneLevel();
  std::vector<std::string> order;
  for (const AnalyticsCall& call : sink.calls) order.push_back(call.sdk + "." + call.call);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "socialNetwork.init", "gameAnalytics.initialize",
                       "publisher.progressionStart", "socialNetwork.appEvent",
                       "publisher.progressionComplete", "publisher.progressionFailed"}));
  // Only the application id was set, so the other fields show the defaults of the options.
  const Json& init = sink.calls[0].arguments;
  EXPECT_EQ(init["applicationId"], "123456789012345");
  EXPECT_EQ(init["locale"], "en_US");
  EXPECT_EQ(init["clientToken"], false);
  EXPECT_EQ(init["cookies"], true);
  EXPECT_EQ(init["frictionlessRequests"], true);
  EXPECT_EQ(init["parseWebMarkup"], false);
  // Parameters keep the order they were given in, with their types.
  EXPECT_EQ(sink.calls[3].arguments["parameters"].dump(),
            R"({"level_number":3,"result":"","attempt":1})");
  // An event logged without a sum leaves the field out instead of writing null or zero.
  EXPECT_FALSE(sink.calls[3].arguments.contains("valueToSum"));
  EXPECT_EQ(sink.calls[5].arguments["level"], 4);
}

TEST(Analytics, ApplicationIdThatIsNotFifteenDigitsIsReported) {
  RecordingSink sink;
  LogCapture log;
  // The third id has 15 characters but ends in a letter, so checking the length alone would let it
  // through. The others are empty, one digit short and one digit long.
  for (const char* id : {"", "12345678901234", "12345678901234x", "1234567890123456"}) {
    SocialNetworkOptions options;
    options.applicationId = id;
    SocialNetwork().Init(options);
  }
  SocialNetwork().Init(Options());
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[1].text,
            "Social network: the application id should be 15 digits, got '12345678901234'");
  // A bad id is reported but the call still goes to the sink: four bad ids and one good one make
  // five calls and four log lines.
  EXPECT_EQ(sink.calls.size(), 5u);
}

// Gives each test an empty data folder of its own. The process id in the name keeps test processes
// that run at the same time apart.
class JsonLines : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("stickfall-analytics-" + std::to_string(::getpid()));
    // The sink appends, so lines left by an earlier run would upset the counts.
    std::filesystem::remove_all(folder);
    DataFolder::SetOverride(folder);
  }
  void TearDown() override {
    DataFolder::SetOverride({});
    std::filesystem::remove_all(folder);
  }
  std::vector<Json> ReadLines() {
    std::vector<Json> lines;
    std::ifstream file(folder / JsonLinesSink::kFileName);
    // Parsing throws on a broken line, so reading also proves that each line is a complete JSON
    // value.
    for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
    return lines;
  }
  std::filesystem::path folder;
};

TEST_F(JsonLines, DefaultSinkAppendsOneTimedLinePerCallInOrder) {
  OneLevel();  // no sink installed: the default file sink
  OneLevel();  // appends, never truncates
  const std::vector<Json> lines = ReadLines();
  // Two runs of six calls; index 6 is the first call of the second run.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0]["sdk"], "socialNetwork");
  EXPECT_EQ(lines[0]["call"], "init");
  EXPECT_EQ(lines[3]["parameters"]["level_number"], 3);
  EXPECT_EQ(lines[6]["call"], "init");
  EXPECT_EQ(lines[11]["call"], "progressionFailed");
  for (const Json& line : lines) {
    const std::string time = line["time"];
    // Ten characters of date, the T at index 10, twelve of time with milliseconds, and the Z make
    // 24.
    ASSERT_EQ(time.size(), 24u) << time;  // 2026-03-01T12:00:00.125Z
    EXPECT_EQ(time[10], 'T');
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_EQ(line.begin().key(), "time");
    EXPECT_FALSE(line.contains("frame"));  // no engine runs in this test
  }
}

TEST_F(JsonLines, LineKeepsTheCallsFieldsAfterItsOwn) {
  // Line() takes the time as an argument, which lets the whole text be compared exactly.
  AnalyticsCall call{"publisher", "progressionStart"};
  call.arguments["level"] = 7;
  EXPECT_EQ(JsonLinesSink::Line(call, "T"),
            R"({"time":"T","sdk":"publisher","call":"progressionStart","level":7})");
}

TEST_F(JsonLines, UnwritableFileIsReportedOnceAndTheGameGoesOn) {
  std::filesystem::create_directories(folder / JsonLinesSink::kFileName);  // a folder in the way
  LogCapture log;
  JsonLinesSink sink;
  sink.Write({"gameAnalytics", "initialize"});
  // A full disk or a read-only folder fails every call of the run: one line says so, not one each.
  sink.Write({"publisher", "progressionStart"});
  sink.Write({"publisher", "progressionComplete"});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Cannot write the analytics call initialize to " +
                               (folder / JsonLinesSink::kFileName).string() +
                               "; later calls are lost too until one can be written."));
  // The folder is empty, so a plain remove clears the way. The same sink tries again on its next
  // write, and the count of 3 covers the calls lost above, including the one named in the error.
  std::filesystem::remove(folder / JsonLinesSink::kFileName);
  sink.Write({"publisher", "progressionStart"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics calls are written to " +
                                               (folder / JsonLinesSink::kFileName).string() +
                                               " again, after 3 lost."));
}

}  // namespace
}  // namespace sf
