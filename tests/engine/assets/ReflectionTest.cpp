/*
 * Reads and writes the Kitchen component, whose fields cover the kinds that content can hold, and
 * checks the values, the field descriptions and the error messages. A test passes a JSON object of
 * fields to WriteGun, which wraps it in a template, and then loads that template and inspects the
 * Kitchen on its root. The fixture supplies the settings asset, the bullet template and the child
 * objects that the reference fields point to.
 */
#include "tests/engine/assets/ContentFixture.h"

#include "engine/core/MathUtil.h"

namespace sf::test {
namespace {

// Every field kind, in declaration order, as the writer puts it out again.
const char* kKitchenFields = R"({
  "truth": true,
  "whole": -7,
  "number": 2.25,
  "text": "hello",
  "mode": "Jump",
  "pair": [1.5, -2.0],
  "point": [1.0, 2.0, 3.0],
  "quad": [1.0, 2.0, 3.0, 4.0],
  "tint": {"r": 0.5, "g": 0.25, "b": 1.0, "a": 0.75},
  "turn": [0.0, 1.0, 0.0, 0.0],
  "mask": ["Enemy", "juniorMonster"],
  "rawMask": ["Default", 5],
  "curve": {"keys": [{"time": 0.0, "value": 1.0, "inTangent": 0.0, "outTangent": 2.0},
                     {"time": 1.0, "value": 3.0, "inTangent": "Infinity", "outTangent": 0.0}]},
  "wholes": [3, 1, 2],
  "ends": [[0.0, 0.0, 1.0], [0.0, 0.0, -1.0]],
  "release": {"flag": true, "count": 4, "steps": [0.5, 1.0]},
  "releases": [{"flag": false, "count": 1, "steps": []}, {"flag": true, "count": 2, "steps": [2.0]}],
  "target": "Barrel/Muzzle",
  "counter": "Barrel",
  "tuning": "Tuning",
  "spawn": "Templates/Bullet",
  "onFire": [],
  "targets": [".", "Barrel", null]
})";

class Reflection : public ContentTest {
 protected:
  Reflection() {
    // This asset and the bullet below must be on disk before a gun loads, because the "tuning" and
    // "spawn" fields name them by resource path.
    Write("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {"speed": 4}})");
    Write("Templates/Bullet.json", R"({"kind": "template", "root": {"name": "Bullet"}})");
  }
  // Puts the given fields into the first component of the root, which is why the messages expected
  // below start at /root/components/0/fields/. Barrel carries a Counter and Muzzle doesn't, so a
  // path can lead to an object with or without the component that a field wants.
  void WriteGun(const std::string& fields) {
    Write("Templates/Gun.json", R"({"kind": "template", "root": {
      "name": "Gun", "components": [{"type": "Kitchen", "fields": )" + fields + R"(}],
      "children": [{"name": "Barrel", "components": [{"type": "Counter"}],
                    "children": [{"name": "Muzzle"}]}]}})");
  }
};

TEST_F(Reflection, EveryFieldKindRoundTrips) {
  WriteGun(kKitchenFields);
  LogCapture log;
  ObjectTemplate* gun = LoadTemplate("Templates/Gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  auto* kitchen = gun->root()->GetComponent<Kitchen>();
  ASSERT_NE(kitchen, nullptr);

  // A few values checked as C++ values, so a writer that mirrors a broken reader is caught.
  EXPECT_EQ(kitchen->mode, Mode::Jump);
  // Enemy and juniorMonster stand for layers 1 and 2, so the mask is 2 + 4 = 6.
  EXPECT_EQ(kitchen->mask.value, 0b110u);
  // A mask may mix names and layer numbers: Default sets bit 0 and the bare 5 sets bit 5, giving 1
  // + 32 = 33. The writer must keep the 5 as a number, as the round trip shows.
  EXPECT_EQ(kitchen->rawMask, 0b100001u);
  EXPECT_EQ(kitchen->tint, glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
  EXPECT_EQ(kitchen->turn, glm::quat(0, 0, 1, 0));  // w first in glm, x y z w in files
  ASSERT_EQ(kitchen->curve.keys().size(), 2u);
  // JSON has no infinite number, so the file spells this tangent as the text "Infinity".
  EXPECT_TRUE(std::isinf(kitchen->curve.keys()[1].inTangent));
  EXPECT_EQ(kitchen->releases[1].steps, std::vector<float>{2.0f});
  EXPECT_EQ(kitchen->target.Get(), &gun->root()->transform().Find("Barrel/Muzzle")->gameObject());
  EXPECT_EQ(kitchen->counter.Get(), gun->root()->GetComponentInChildren<Counter>(true));
  ASSERT_NE(kitchen->tuning, nullptr);
  EXPECT_EQ(kitchen->tuning->speed, 4.0f);
  EXPECT_EQ(kitchen->tuning, engine.resources.Load<Tuning>("Tuning"));  // shared, not copied
  EXPECT_EQ(kitchen->spawn, LoadTemplate("Templates/Bullet"));
  EXPECT_EQ(kitchen->targets[0].Get(), gun->root());

  ContentWriter writer;
  // Object references are written as paths from this root, with "." for the root itself, so it
  // must be set before Write.
  writer.scopeRoot = gun->root();
  // Both sides are compared as parsed JSON, so line breaks and spacing in the text above don't
  // matter.
  EXPECT_EQ(RecordOf<Kitchen>().Write(kitchen, writer), Json::parse(kKitchenFields));
}

// The length of the list decides how it is read: three numbers in "turn" are Euler degrees where
// four are a quaternion, and three in "tint" leave the alpha at 1.
TEST_F(Reflection, RotationsReadAsEulerDegreesOrQuaternionsAndColoursAsListsToo) {
  WriteGun(R"({"turn": [0, 90, 0], "tint": [0.5, 0.5, 0.5]})");
  auto* kitchen = LoadTemplate("Templates/Gun")->root()->GetComponent<Kitchen>();
  // Compared by angle and not by components, as a quaternion and its negation are the same
  // rotation and the conversion may round.
  EXPECT_LT(Math::Angle(kitchen->turn, Math::Euler({0, 90, 0})), 0.01f);
  EXPECT_EQ(kitchen->tint, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  // Fields the file leaves out keep the values the type gives them.
  EXPECT_EQ(kitchen->whole, 0);
  EXPECT_EQ(kitchen->mode, Mode::Idle);
}

TEST_F(Reflection, FieldsCarryWhatAnInspectorNeeds) {
  const RecordType& record = RecordOf<Kitchen>();
  EXPECT_EQ(record.name, "Kitchen");
  // A new field in Kitchen changes this count and also the list of names in the "unknown field"
  // message further down.
  EXPECT_EQ(record.fields.size(), 23u);
  EXPECT_EQ(record.Field("tint")->type->kind, FieldKind::Color);
  EXPECT_EQ(record.Field("mode")->type->enumNames, (std::vector<std::string>{"Idle", "Run", "Jump"}));
  EXPECT_EQ(record.Field("text")->hideUnless, "truth");
  EXPECT_TRUE(record.Field("number")->hasRange);
  // Goes through the list to its element type and on to that element's record, the way a nested
  // editor would have to descend.
  EXPECT_EQ(record.Field("releases")->type->element->record()->Field("steps")->type->kind,
            FieldKind::List);
  EXPECT_EQ(record.Field("counter")->type->kind, FieldKind::ComponentRef);
}

struct BadCase {
  const char* what;
  std::string fields;
  std::string message;  // after "assets/Templates/Gun.json: "
};

TEST_F(Reflection, EachKindOfBadFieldGivesOneMessageWithFileAndPath) {
  const std::string at = "/root/components/0/fields/";
  // Indexes in the paths start at 0. In "releases" below, the empty record at 0 is valid and keeps
  // its defaults, so the text "x" is reported at releases/1/steps/1.
  const std::vector<BadCase> cases = {
      {"unknown field", R"({"nmber": 1})",
       at + "nmber: Kitchen has no field \"nmber\"; its fields: truth, whole, number, text, mode, "
            "pair, point, quad, tint, turn, mask, rawMask, curve, wholes, ends, release, "
            "releases, target, counter, tuning, spawn, onFire, targets"},
      {"wrong kind", R"({"whole": "seven"})",
       at + "whole: expected an integer, got the text \"seven\""},
      {"float for integer", R"({"whole": 7.5})", at + "whole: expected an integer, got the number 7.5"},
      {"short vector", R"({"point": [1, 2]})",
       at + "point: expected a list of 3 numbers, got a list of 2"},
      {"enum name", R"({"mode": "Fly"})",
       at + "mode: expected one of \"Idle\" \"Run\" \"Jump\", got the text \"Fly\""},
      {"layer name", R"({"mask": ["Enemy", "Ghost"]})",
       at + "mask/1: expected a layer name from Layers.json, got the text \"Ghost\""},
      {"nested record", R"({"release": {"count": true}})",
       at + "release/count: expected an integer, got true"},
      {"list element", R"({"releases": [{}, {"steps": [1, "x"]}]})",
       at + "releases/1/steps/1: expected a number, got the text \"x\""},
      {"unresolved object", R"({"target": "Barrel/Nozzle"})",
       at + "target: expected the path of an object inside this template, nothing is at "
            "\"Barrel/Nozzle\""},
      {"object without the component", R"({"counter": "Barrel/Muzzle"})",
       at + "counter: the object \"Barrel/Muzzle\" has no Counter"},
      {"missing asset", R"({"tuning": "Tunning"})",
       at + "tuning: expected the resource path of a Tuning, nothing loads from \"Tunning\""},
      {"unknown method", R"({"onFire": [{"target": "Barrel", "method": "Counter.Explode"}]})",
       at + "onFire/0/method: expected \"Type.Method\" of a method that content may bind, got "
            "\"Counter.Explode\""},
      {"argument kind", R"({"onFire": [{"target": "Barrel", "method": "Counter.Add", "argument": "x"}]})",
       at + "onFire/0/argument: expected an integer, got the text \"x\""},
  };
  for (const BadCase& bad : cases) {
    // Each case writes the same Gun.json, so the template loaded for the case before must be
    // dropped or it would be returned again.
    engine.resources.Clear();
    WriteGun(bad.fields);
    LogCapture log;
    ASSERT_NE(LoadTemplate("Templates/Gun"), nullptr) << bad.what;  // the rest still loads
    std::vector<std::string> errors;
    for (const LogLine& line : log.Lines()) {
      // Only errors are counted; lines of other levels don't make a case fail.
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    // One mistake must give exactly one message, without others that follow from it. Stopping here
    // on failure also keeps errors[0] below from reading an empty vector.
    ASSERT_EQ(errors.size(), 1u) << bad.what << ": " << (errors.empty() ? "" : errors.back());
    EXPECT_EQ(errors[0], root.filename().string() + "/Templates/Gun.json: " + bad.message)
        << bad.what;
  }
}

}  // namespace
}  // namespace sf::test
