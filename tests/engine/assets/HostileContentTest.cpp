// Content written by hand or by scripts may be anything. No file may crash or hang the game's
// loaders, the checker or the formatter: each hostile file ends in a message naming the file and
// the JSON path (or, at the limits, loads), the same through all of them.
#include "tests/engine/assets/ContentFixture.h"

#include <gmock/gmock.h>

#include <map>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/ContentLayout.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Scene.h"

namespace sf::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Used to build inputs far too large to write out; zero times gives an empty text.
std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// The fields are pasted in as raw text, neither escaped nor parsed, so a case can pass values that
// no JSON writer would produce.
std::string Settings(const std::string& fields) {
  return R"({"kind": "settings", "type": "Tuning", "fields": )" + fields + "}";
}

std::string Template(const std::string& root) {
  return R"({"kind": "template", "root": )" + root + "}";
}

// Puts the instance in the first child, which is why the expected messages point at
// /root/children/0/instance. The root itself may not be an instance; a separate case covers that.
std::string Instancing(const std::string& path) {
  return Template(R"({"name": "N", "children": [{"instance": ")" + path + R"("}]})");
}

// Inside this namespace the function hides the component class of the same name, so the tests
// below have to write test::Kitchen when they mean the class.
std::string Kitchen(const std::string& fields) {
  return Template(R"({"name": "K", "components": [{"type": "Kitchen", "fields": )" + fields +
                  "}]}");
}

// Children inside children, `levels` deep.
std::string NestedChildren(size_t levels) {
  // Each level opens an object and a list, so it adds two levels of nesting. With 30 levels the
  // leaf lies 62 deep, counting the outer object and the root, which is still within the limit of
  // 64.
  return Template(Repeat(R"({"name": "n", "children": [)", levels) + R"({"name": "leaf"})" +
                  Repeat("]}", levels));
}

// One case: the files to write, the path to load and the message expected. An empty game text
// means that both the game and the checker must stay silent; an empty check text means that the
// checker says the same as the game.
struct Hostile {
  const char* what;
  std::map<std::string, std::string> files;  // under Case/
  std::string load;                          // the resource path the game loads
  std::string game;                          // the message, after "<folder>/Case/"; empty: loads
  std::string check = {};                    // when the checker says it differently
};

std::vector<Hostile> Cases() {
  // The limits are hit one at a time. 1e39 fits a double but no float: a field without a range
  // refuses it, while one with a range keeps the nearest end, 10. The oversized file repeats a
  // label of 60000 bytes 150 times, about 9 million bytes, with each text below the limit for
  // texts, and its expected message stops before the size.
  std::vector<Hostile> cases = {
      {"a number too large for a double", {{"Tuning.json", Settings(R"({"speed": 1e400})")}},
       "Case/Tuning", "Tuning.json: /fields/speed: number overflow parsing '1e400'"},
      {"a number too large for a float", {{"Tuning.json", Settings(R"({"speed": 1e39})")}},
       "Case/Tuning", "Tuning.json: /fields/speed: expected a number, got the number 1e+39"},
      {"an integer past an int", {{"T.json", Kitchen(R"({"whole": 18446744073709551615})")}},
       "Case/T",
       "T.json: /root/components/0/fields/whole: expected an integer, got the number "
       "18446744073709551615"},
      {"a count far past its range",
       {{"Tuning.json", Settings(R"({"releaseSettings": {"count": 2147483647}})")}}, "Case/Tuning",
       "Tuning.json: /fields/releaseSettings/count: expected an integer from 0 to 1000 (kept at "
       "1000), got the number 2147483647"},
      {"a whole number under a range that starts above 0",
       {{"Tuning.json", Settings(R"({"servings": 0})")}}, "Case/Tuning",
       "Tuning.json: /fields/servings: expected an integer from 1 to 12 (kept at 1), got the "
       "number 0"},
      {"a count below its range",
       {{"Tuning.json", Settings(R"({"releaseSettings": {"count": -1}})")}}, "Case/Tuning",
       "Tuning.json: /fields/releaseSettings/count: expected an integer from 0 to 1000 (kept at "
       "0), got the number -1"},
      {"a float past its range", {{"T.json", Kitchen(R"({"number": 1e39})")}}, "Case/T",
       "T.json: /root/components/0/fields/number: expected a number from 0 to 10 (kept at 10), "
       "got the number 1e+39"},
      {"a property past its range", {{"Tuning.json", Settings(R"({"servings": 400})")}},
       "Case/Tuning",
       "Tuning.json: /fields/servings: expected an integer from 1 to 12 (kept at 12), got the "
       "number 400"},
      {"an element of a list of integers past its range",
       {{"T.json", Kitchen(R"({"wholes": [3, -7, 9]})")}}, "Case/T",
       "T.json: /root/components/0/fields/wholes/1: expected an integer from 0 to 9 (kept at 0), "
       "got the number -7"},
      {"a vector's component past its range", {{"T.json", Kitchen(R"({"pair": [1, 900]})")}},
       "Case/T",
       "T.json: /root/components/0/fields/pair/1: expected a number from -5 to 5 (kept at 5), got "
       "the number 900"},
      {"an element of a list of numbers inside a record past its range",
       {{"Tuning.json", Settings(R"({"releaseSettings": {"steps": [1, 2, 1e30]}})")}},
       "Case/Tuning",
       "Tuning.json: /fields/releaseSettings/steps/2: expected a number from 0 to 100 (kept at "
       "100), got the number 1e+30"},
      {"a template that instances itself", {{"Loop.json", Instancing("Case/Loop")}}, "Case/Loop",
       "Loop.json: /root/children/0/instance: a template may not instance itself: \"Case/Loop\" "
       "-> \"Case/Loop\""},
      {"two templates that instance each other",
       {{"A.json", Instancing("Case/B")}, {"B.json", Instancing("Case/A")}}, "Case/A",
       "B.json: /root/children/0/instance: a template may not instance itself: \"Case/A\" -> "
       "\"Case/B\" -> \"Case/A\""},
      {"a template that names itself in a field (a projectile firing copies of itself)",
       {{"Shot.json", Kitchen(R"({"spawn": "Case/Shot"})")}}, "Case/Shot",
       "Shot.json: /root/components/0/fields/spawn: a template may not refer to itself: "
       "\"Case/Shot\" -> \"Case/Shot\""},
      {"a template named in a field that instances the one naming it",
       {{"A.json", Kitchen(R"({"spawn": "Case/B"})")}, {"B.json", Instancing("Case/A")}}, "Case/A",
       "B.json: /root/children/0/instance: a template may not instance itself: \"Case/A\" -> "
       "\"Case/B\" -> \"Case/A\""},
      {"a template whose root is an instance of itself",
       {{"R.json", Template(R"({"instance": "Case/R"})")}}, "Case/R",
       "R.json: /root/instance: a template's root is an object node, not an instance"},
      {"children nested 5000 deep", {{"Deep.json", NestedChildren(5000)}}, "Case/Deep",
       "Deep.json: /root" + Repeat("/children/0", 31) +
           "/children: lists and objects nest deeper than the limit of 64"},
      {"lists nested 10000 deep",
       {{"Tuning.json", Settings(R"({"label": )" + Repeat("[", 10000) + Repeat("]", 10000) + "}")}},
       "Case/Tuning",
       "Tuning.json: /fields/label" + Repeat("/0", 62) +
           ": lists and objects nest deeper than the limit of 64"},
      {"a text past the limit",
       {{"Tuning.json", Settings(R"({"label": ")" + std::string(70000, 'x') + "\"}")}},
       "Case/Tuning", "Tuning.json: /fields/label: a text of 70000 bytes is past the limit of 65536"},
      {"a key past the limit",
       {{"K.json", Template(R"({"name": "Case", ")" + std::string(65537, 'k') + R"(": 0})")}},
       "Case/K", "K.json: /root: a key of 65537 bytes is past the limit of 65536"},
      {"a list past the limit",
       {{"Tuning.json",
         Settings(R"({"releaseSettings": {"steps": [)" + Repeat("1,", 100000) + "1]}}")}},
       "Case/Tuning",
       "Tuning.json: /fields/releaseSettings/steps: a list holds more than the limit of 100000 "
       "entries"},
      {"an object past the key limit",
       {{"Tuning.json", Settings("{" + [] {
           // Keys k0 to k1000 make 1001, one more than the limit.
           std::string keys;
           for (int i = 0; i < 1001; ++i) keys += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 1";
           return keys;
         }() + "}")}},
       "Case/Tuning",
       "Tuning.json: /fields: an object holds more than the limit of 1000 keys"},
      {"a file past the limit",
       {{"Tuning.json", Settings(R"({"label": ")" + Repeat(std::string(60000, 'x') + "\", \"label\": \"", 150) + "\"}")}},
       "Case/Tuning", "Tuning.json: /: the file has "},
      {"a kind that is not a text", {{"K.json", R"({"kind": 3})"}}, "Case/K",
       "K.json: /kind: expected \"template\", got the number 3",
       "K.json: /kind: expected \"kind\": one of \"settings\""},
      {"values at every limit load",
       {{"Tuning.json", Settings(R"({"label": ")" + std::string(65536, 'x') +
                                 R"(", "releaseSettings": {"count": 1000, "steps": [)" +
                                 Repeat("1,", 99999) + "1]}}")},
        {"Deep.json", NestedChildren(30)}},
       "Case/Tuning", ""},
  };
  // Templates instancing templates, one level deeper each time, past the limit of 16.
  Hostile chain{"templates instancing each other 20 deep", {}, "Case/C0",
                "C15.json: /root/children/0/instance: templates instance templates deeper than "
                "the limit of 16 at \"Case/C16\""};
  // C0 is the first template of the chain and C15 the sixteenth, so the refusal falls on C16 and
  // is reported in C15.json, the file that names it.
  for (int i = 0; i < 20; ++i) {
    chain.files["C" + std::to_string(i) + ".json"] = Instancing("Case/C" + std::to_string(i + 1));
  }
  // The chain does end, in a file that exists, so neither a loop nor a missing file can stop the
  // load before the depth limit does.
  chain.files["C20.json"] = Template(R"({"name": "end"})");
  cases.push_back(chain);
  // The same chain through fields: each template names the next as the one it spawns.
  Hostile fields{"templates naming each other in fields 20 deep", {}, "Case/F0",
                 "F15.json: /root/components/0/fields/spawn: templates refer to templates deeper "
                 "than the limit of 16 at \"Case/F16\""};
  // A reference in a field counts towards the same depth as an instance, so the refusal again
  // falls on the seventeenth template, this time at the spawn field.
  for (int i = 0; i < 20; ++i) {
    fields.files["F" + std::to_string(i) + ".json"] =
        Kitchen(R"({"spawn": "Case/F)" + std::to_string(i + 1) + R"("})");
  }
  fields.files["F20.json"] = Template(R"({"name": "end"})");
  cases.push_back(fields);
  // 300 copies of 300 copies: a few lines that ask for 90 000 objects.
  std::string wide;
  // W1 comes to 301 objects: its own root and 300 copies of W0.
  for (int i = 0; i < 300; ++i) wide += std::string(i ? ", " : "") + R"({"instance": "Case/W0"})";
  std::string wider;
  for (int i = 0; i < 300; ++i) wider += std::string(i ? ", " : "") + R"({"instance": "Case/W1"})";
  // W2 asks for 300 copies of 301 objects. After its root and 166 copies there are 49967; the next
  // copy, at index 166, would make 50268 and pass the limit of 50000, so the message names
  // /root/children/166.
  cases.push_back({"instances that multiply past the object limit",
                   {{"W0.json", Template(R"({"name": "one"})")},
                    {"W1.json", Template(R"({"name": "wide", "children": [)" + wide + "]}")},
                    {"W2.json", Template(R"({"name": "wider", "children": [)" + wider + "]}")}},
                   "Case/W2",
                   "W2.json: /root/children/166/instance: the file builds more objects than the "
                   "limit of 50000; the rest is left out"});
  return cases;
}

// Adds a load that goes the way the game does and returns what was logged, so that a case can
// compare it with the checker's list.
class HostileContent : public ContentTest {
 protected:
  std::vector<std::string> GameLoad(const std::string& path) {
    LogCapture log;
    // Many cases reuse the path Case/Tuning, and an asset cached from an earlier one would be
    // returned without reading the new file.
    engine.resources.Clear();
    // The type to load is picked from the path, so a case with a settings file has to call it
    // Tuning and a template must not have that word in its path.
    const std::string kind = path.find("Tuning") != std::string::npos ? "settings" : "template";
    if (kind == "settings") {
      engine.resources.Load<Tuning>(path);
    } else {
      engine.resources.Load<ObjectTemplate>(path);
    }
    std::vector<std::string> errors;
    for (const LogLine& line : log.Lines()) {
      // Warnings count as well as errors, so a case that is expected to load has to do so without
      // either.
      if (line.level == LogLevel::Error || line.level == LogLevel::Warning) {
        errors.push_back(line.text);
      }
    }
    // Empties the cache so that the checker, which runs next, starts from the files. The collected
    // messages are copies and stay valid.
    engine.resources.Clear();
    return errors;
  }
};

TEST_F(HostileContent, EveryCaseEndsInAMessageWithFileAndPathInTheGameAndTheChecker) {
  const std::string folder = root.filename().string() + "/Case/";
  for (const Hostile& hostile : Cases()) {
    SCOPED_TRACE(hostile.what);
    // Without this the files of the previous case would still be there, and the checker, which
    // reads the whole folder, would report them again.
    std::filesystem::remove_all(root / "Case");
    for (const auto& [name, text] : hostile.files) Write("Case/" + name, text);

    const std::vector<std::string> game = GameLoad(hostile.load);
    // Checking the subfolder Case from the root keeps resource paths such as "Case/Loop" valid,
    // and the problems start with the same prefix as the game's messages.
    const std::vector<std::string> checked = AssetChecker::CheckFolder(engine, root, "Case");
    // Drops what is cached before the next case writes other content under the same paths.
    engine.resources.Clear();
    // `stickfall assets check` runs the layout check too, and `assets format` the formatter: a
    // file either of them refuses is refused with the loader's message.
    ContentLayout::CheckFolder(root / "Case");
    for (const auto& [name, text] : hostile.files) {
      std::string refused;
      // The flag true makes this a trial that leaves the file alone. The comparison goes one way:
      // whatever the formatter refuses the game must refuse in the same words, but the formatter
      // may accept a file with, say, a value out of range.
      if (ContentLayout::FormatFile(root / "Case" / name, true, refused) ==
          ContentLayout::Outcome::Failed) {
        // The refusal already starts with the JSON path, so only the folder and file name go in
        // front to form the loader's whole message.
        EXPECT_THAT(game, Contains(HasSubstr(folder + name + ": " + refused))) << refused;
      }
    }
    if (hostile.game.empty()) {
      EXPECT_TRUE(game.empty()) << game.front();
      EXPECT_TRUE(checked.empty()) << checked.front();
      continue;
    }
    // Looks for the expected text inside any one message, since a case may log further messages
    // and some expected texts are only the start of one.
    EXPECT_THAT(game, Contains(HasSubstr(folder + hostile.game)));
    // The two differ for a kind that is not a text: the game asked for a template and says so,
    // while the checker has no type in mind and lists the kinds it knows.
    EXPECT_THAT(checked,
                Contains(HasSubstr(folder + (hostile.check.empty() ? hostile.game : hostile.check))));
  }
  // Checked once after all the cases: neither failed nor finished loads may leave objects in the
  // active scene.
  EXPECT_TRUE(engine.scenes.activeScene().GetRootObjects().empty());
}

// The clamped value is what the game gets: the setter sees it, and so does the list.
TEST_F(HostileContent, ValuesPastARangeReachTheGameClamped) {
  // Servings has the range 1 to 12, so 0 becomes 1. The steps go from 0 to 100, so -1 becomes 0,
  // 101 becomes 100, and 50 stays.
  Write("Case/Tuning.json",
        Settings(R"({"servings": 0, "releaseSettings": {"steps": [-1, 50, 101]}})"));
  // The wholes are kept within 0 to 9, so 12, 4, -1 become 9, 4, 0. The pair is kept within -5 to
  // 5, so -6 becomes -5.
  Write("Case/T.json", Kitchen(R"({"wholes": [12, 4, -1], "pair": [-6, 2]})"));
  LogCapture log;
  const Tuning* tuning = engine.resources.Load<Tuning>("Case/Tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->servings(), 1);
  EXPECT_EQ(tuning->release.steps, (std::vector<float>{0, 50, 100}));
  ObjectTemplate* kitchen = LoadTemplate("Case/T");
  ASSERT_NE(kitchen, nullptr);
  // Reads the component on the template's own root, without instantiating a copy: the clamping
  // happens at load.
  EXPECT_EQ(kitchen->root()->GetComponent<test::Kitchen>()->wholes, (std::vector<int>{9, 4, 0}));
  EXPECT_EQ(kitchen->root()->GetComponent<test::Kitchen>()->pair, glm::vec2(-5, 2));
  // Comes last because the pointers above were handed out by these resources.
  engine.resources.Clear();
}

// A scene that instances a looping template: the game's scene builder stops too.
TEST_F(HostileContent, ASceneInstancingALoopBuildsWhatItCan) {
  Write("Case/Loop.json", Instancing("Case/Loop"));
  // The looping instance sits under Holder, next to the plain object Ground, so the test can tell
  // a lost child from a lost scene.
  Write("Case/Yard.json", R"({"kind": "scene", "objects": [{"name": "Ground"},
      {"name": "Holder", "children": [{"instance": "Case/Loop"}]}]})");
  LogCapture log;
  // A scene of the test's own, apart from the engine's active scene, so that its objects can be
  // counted and removed separately.
  Scene scene(Scene::Kind::Templates, "yard", -1);
  std::vector<std::string> errors;
  // Build still returns true: a refused instance costs that one child, not the scene. The refusal
  // is looked for in the log, under the file of the template and not that of the scene.
  EXPECT_TRUE(SceneList::Build("Case/Yard", scene, errors));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           root.filename().string() +
                               "/Case/Loop.json: /root/children/0/instance: a template may not "
                               "instance itself: \"Case/Loop\" -> \"Case/Loop\""));
  // Ground and Holder are both there, although the child of Holder could not be built.
  EXPECT_EQ(scene.GetRootObjects().size(), 2u);
  // The objects are destroyed and the pending destroys flushed while the local scene still exists;
  // it goes out of scope right after.
  engine.DestroySceneObjects(scene);
  engine.FlushDestroys();
}

}  // namespace
}  // namespace sf::test
