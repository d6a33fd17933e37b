#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace sf {

class Engine;

// Fills a freshly made scene with its objects. Runs with that scene active, so objects the
// builder creates land in it.
using SceneBuilder = std::function<void(Scene&)>;

// Scenes by build index: registered builders, the active scene, loading at once or in the
// background, and the persistent scene whose objects survive loads.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(int buildIndex, std::string name, SceneBuilder builder);
  bool IsRegistered(int buildIndex) const;

  Scene& activeScene() { return *_active; }
  Scene& persistentScene() { return *_persistent; }
  Scene& templateScene() { return *_templates; }

  // Replaces the active scene at the end of this frame.
  void LoadScene(int buildIndex);
  // Starts loading in the background; nullptr for an unknown build index.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Frames a background load takes to reach 0.9.
  int backgroundLoadFrames = 6;

  // Step 9 of the frame: advances background loads and makes a due scene change.
  void ProcessLoads();
  // Unloads every loaded scene; the engine calls this when it shuts down.
  void UnloadAll();

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  struct Pending {
    std::shared_ptr<AsyncOperation> operation;
    int framesLoaded = 0;
  };

  void Activate(int buildIndex);
  static constexpr int kMaxChangesPerFrame = 4;

  Engine& _engine;
  std::map<int, Entry> _registry;
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  std::unique_ptr<Scene> _templates;
  int _requested = -1;
  std::vector<Pending> _background;
};

}  // namespace sf
