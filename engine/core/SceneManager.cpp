#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sf {

SceneManager::SceneManager(Engine& engine)
    : _engine(engine),
      _active(std::make_unique<Scene>(Scene::Kind::Loaded, "Untitled", -1)),
      _persistent(std::make_unique<Scene>(Scene::Kind::Persistent, "DontDestroyOnLoad", -1)),
      _templates(std::make_unique<Scene>(Scene::Kind::Templates, "Templates", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  _registry[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) const { return _registry.contains(buildIndex); }

void SceneManager::LoadScene(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("No scene has build index " + std::to_string(buildIndex));
    return;
  }
  _requested = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("No scene has build index " + std::to_string(buildIndex));
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  operation->buildIndex = buildIndex;
  _background.push_back({operation, 0});
  return operation;
}

void SceneManager::ProcessLoads() {
  // A scene that asks for another while it is built (a start-up object sending the game to the
  // boot scene) is replaced in this same frame, so none of its first-frame work runs. The cap
  // stops two scenes that keep sending each other back and forth.
  for (int changes = 0; _requested >= 0 && changes < kMaxChangesPerFrame; ++changes) {
    const int buildIndex = _requested;
    _requested = -1;
    Activate(buildIndex);
  }
  for (size_t i = 0; i < _background.size(); ++i) {
    Pending& pending = _background[i];
    AsyncOperation& operation = *pending.operation;
    const int frames = std::max(1, backgroundLoadFrames);
    if (pending.framesLoaded < frames) {
      ++pending.framesLoaded;
      // Exactly 0.9 once ready: callers divide by 0.9 and wait for exactly 1.
      operation.progress = pending.framesLoaded == frames
                               ? 0.9f
                               : 0.9f * static_cast<float>(pending.framesLoaded) / frames;
      continue;  // ready to activate from the next frame on
    }
    if (!operation.allowSceneActivation) continue;
    std::shared_ptr<AsyncOperation> keep = pending.operation;
    _background.erase(_background.begin() + static_cast<std::ptrdiff_t>(i));
    Activate(keep->buildIndex);
    keep->progress = 1.0f;
    keep->isDone = true;
    break;  // one scene change per frame
  }
}

void SceneManager::Activate(int buildIndex) {
  const Entry& entry = _registry.at(buildIndex);
  for (EngineSystem* system : _engine.systems()) system->OnSceneUnloading(*_active);
  _engine.DestroySceneObjects(*_active);
  // Before the flush, so the objects of released templates are freed with the scene's own.
  _engine.resources.ReleaseSceneAssets();
  _engine.FlushDestroys();
  _active = std::make_unique<Scene>(Scene::Kind::Loaded, entry.name, buildIndex);
  if (entry.builder) entry.builder(*_active);
  Log::Info("Scene loaded: " + entry.name + " (build index " + std::to_string(buildIndex) + ")");
}

void SceneManager::UnloadAll() {
  for (Scene* scene : {_active.get(), _persistent.get(), _templates.get()}) {
    for (EngineSystem* system : _engine.systems()) system->OnSceneUnloading(*scene);
    _engine.DestroySceneObjects(*scene);
  }
  _background.clear();
  _requested = -1;
}

}  // namespace sf
