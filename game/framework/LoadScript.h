#pragma once

#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stickfall {

// Load holds: the game scene is loaded once every hold taken during start-up is given back.
// Before its first frame it puts the loading driver that the settings ask for into the boot
// scene: DirectlyLoad or AsyncLoad.
class LoadScript : public sf::Component {
 public:
  static inline sf::Ref<LoadScript> loadScript;
  // Progress of the game scene's load as the fill bar shows it, 0 to 1.
  static inline float loadProgress = 0;
  static inline int _loadOperation = 0;

  // add true takes a hold, false gives one back; debug labels it for the development log.
  static void AddLoadOperation(bool add, const std::string& debug);
  // Runs every loadEnd handler when no hold is left.
  static void CheckLoadOperations();
  static float GetLoadProgress() { return loadProgress; }
  // Handlers run each time the count of holds falls to 0 or below.
  static sf::Event<>& loadEnd();

  void OnCreate() override;
  void OnStart() override;

  class DirectlyLoad;
  class AsyncLoad;

  // Forgets the run's holds (tests start many runs in one process).
  static void ResetRun();

 private:
  sf::Event<> _loadEnd;
};

// Loads the game scene at once, behind a fade to black.
class LoadScript::DirectlyLoad : public sf::Component {
 public:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Load();
};

// Loads the game scene in the background; the loaded scene waits at 90 % until the last hold
// is given back and the screen has faded to black.
class LoadScript::AsyncLoad : public sf::Component {
 public:
  std::shared_ptr<sf::AsyncOperation> asyncLoad;

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  // Starts the background load once; safe to call again.
  void Begin();
  sf::Routine LoadRoutine();
  void Load();
};

}  // namespace stickfall
