#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestFolder.h"

namespace sf::test {

enum class Mode { Idle, Run, Jump };

// Shaped like the animation module's curve, which this module must not depend on.
struct Key {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  bool operator==(const Key&) const = default;
};
struct Curve {
  std::vector<Key> _keys;
  const std::vector<Key>& keys() const { return _keys; }
  void SetKeys(std::vector<Key> keys) { _keys = std::move(keys); }
};

// Shaped like the physics module's layer mask.
struct Mask {
  uint32_t value = 0;
  static Mask Everything() { return Mask{~0u}; }
};

struct Release {
  bool flag = false;
  int count = 0;
  std::vector<float> steps;
};

class Tuning : public SettingsAsset {
 public:
  float speed = 1;
  std::string label = "none";
  Release release;
  int edits = 0;
  void OnEdited() override { ++edits; }
  // Read through a getter and a setter, as private state is.
  int servings() const { return _servings; }
  void SetServings(int servings) { _servings = servings; }

 private:
  int _servings = 1;
};

class Counter : public Component {
 public:
  int hits = 0;
  std::string said;
  int edits = 0;
  int hitsAtCreate = -1;
  void Add(int amount) { hits += amount; }
  void Ping() { ++hits; }
  void Say(const std::string& text) { said += text; }
  void OnCreate() override { hitsAtCreate = hits; }
  void OnEdited() override { ++edits; }
};

// One field of every kind.
class Kitchen : public Component {
 public:
  bool truth = false;
  int whole = 0;
  float number = 0;
  std::string text;
  Mode mode = Mode::Idle;
  glm::vec2 pair{0};
  glm::vec3 point{0};
  glm::vec4 quad{0};
  glm::vec4 tint{1};
  glm::quat turn{1, 0, 0, 0};
  Mask mask;
  uint32_t rawMask = 0;
  Curve curve;
  std::vector<int> wholes;
  std::array<glm::vec3, 2> ends{};
  Release release;
  std::vector<Release> releases;
  Ref<SceneObject> target;
  Ref<Counter> counter;
  Tuning* tuning = nullptr;
  ObjectTemplate* spawn = nullptr;
  Event<> onFire;
  std::vector<Ref<SceneObject>> targets;
};

void RegisterTestTypes();

// A scratch assets folder for one test, with an engine and the test types registered.
class ContentTest : public ::testing::Test, public EngineFixture {
 protected:
  ContentTest() {
    RegisterTestTypes();
    root = NewTestFolder("assets");
    Resources::SetRoot(root);
    Write("Layers.json", R"({"layers": ["Default", "Enemy", "juniorMonster"]})");
  }
  ~ContentTest() override {
    Resources::SetRoot({});
    std::filesystem::remove_all(root);
  }

  void Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  // Rewrites a file and moves its modification time on, as an editor's save would.
  void Edit(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = root / relative;
    const auto before = std::filesystem::last_write_time(file);
    Write(relative, text);
    std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
  }
  ObjectTemplate* LoadTemplate(const std::string& path) {
    return engine.resources.Load<ObjectTemplate>(path);
  }

  std::filesystem::path root;
};

}  // namespace sf::test
