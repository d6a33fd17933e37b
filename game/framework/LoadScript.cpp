#include "game/framework/LoadScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/framework/FadeScript.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {

sf::Event<>& LoadScript::loadEnd() {
  static sf::Event<> orphan;  // only before the framework exists
  return loadScript ? loadScript->_loadEnd : orphan;
}

void LoadScript::AddLoadOperation(bool add, const std::string& debug) {
  _loadOperation += add ? 1 : -1;
  SA::Hide::Log(std::string(add ? "Load hold taken: " : "Load hold given back: ") + debug);
  CheckLoadOperations();
}

void LoadScript::CheckLoadOperations() {
  if (_loadOperation <= 0) loadEnd().Invoke();
}

void LoadScript::ResetRun() {
  loadScript = nullptr;
  loadProgress = 0;
  _loadOperation = 0;
}

void LoadScript::OnCreate() {
  loadScript = this;
  AddLoadOperation(true, "Init");
}

void LoadScript::OnStart() {
  // The driver lives in the boot scene, so it ends with it.
  sf::SceneObject* driver = engine().CreateObject("Load Driver");
  const bool async =
      SA::Settings != nullptr && SA::Settings->loadSettings.loadingType == LoadingType::async;
  if (async) {
    driver->AddComponent<AsyncLoad>();
  } else {
    driver->AddComponent<DirectlyLoad>();
  }
}

// --- direct ------------------------------------------------------------------------------------

void LoadScript::DirectlyLoad::OnCreate() {
  loadEnd().Add(this, [this] { Load(); });
  loadProgress = 1;
}

void LoadScript::DirectlyLoad::OnStart() { FadeScript::StartFade(false, nullptr); }

void LoadScript::DirectlyLoad::Load() {
  FadeScript::StartFade(true, [] { SA::LoadScene(1); });
}

// --- background --------------------------------------------------------------------------------

void LoadScript::AsyncLoad::OnCreate() {
  sf::Log::Info("SA: Loading async");
  loadEnd().Add(this, [this] { Load(); });
}

void LoadScript::AsyncLoad::OnStart() {
  FadeScript::StartFade(false, [ref = sf::Ref<AsyncLoad>(this)] {
    if (ref) ref->Begin();
  });
}

void LoadScript::AsyncLoad::Begin() {
  if (asyncLoad) return;
  StartRoutine(LoadRoutine());
  if (asyncLoad) asyncLoad->allowSceneActivation = false;
}

sf::Routine LoadScript::AsyncLoad::LoadRoutine() {
  asyncLoad = engine().scenes.LoadSceneAsync(1);
  while (asyncLoad && !asyncLoad->isDone) co_await sf::NextFrame{};
}

void LoadScript::AsyncLoad::OnLateUpdate() {
  if (asyncLoad) loadProgress = asyncLoad->progress / 0.9f;
}

void LoadScript::AsyncLoad::Load() {
  // The last hold can come back before the opening reveal has ended (with the black cover the
  // start-up hold ends at 0.25 s, the reveal at 0.375 s). The fade below replaces the reveal's
  // callback, so the background load is started here if the reveal has not started it yet.
  Begin();
  FadeScript::StartFade(true, [ref = sf::Ref<AsyncLoad>(this)] {
    if (ref && ref->asyncLoad) ref->asyncLoad->allowSceneActivation = true;
  });
}

}  // namespace stickfall
