#include "game/framework/Initialize.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/GameAnalytics.h"
#include "engine/services/SocialNetwork.h"
#include "game/enemies/WavePool.h"
#include "game/flow/AdScript.h"
#include "game/flow/EventScript.h"
#include "game/framework/FrameworkMarkers.h"
#include "game/framework/LoadScript.h"
#include "game/framework/PrivacyNotice.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {

void Initialize::OnCreate() {
  Init();
  // Every start-up object initialises the SDKs, also a duplicate on its way out.
  InitializeSdks();
}

void Initialize::Init() {
  if (SA::Init && SA::Init.Get() != this) {
    // The framework exists already: never set it up twice.
    SetEnabled(false);
    gameObject().SetActive(false);
    engine().Destroy(&gameObject());
    return;
  }
  if (engine().scenes.activeScene().buildIndex() != 0) {
    SA::LoadScene(0);  // the boot scene's own start-up object takes over from there
    return;
  }
  SA::Init = this;
  transform().SetParent(nullptr);
  engine().DontDestroyOnLoad(gameObject());
  SA::Hide::Initialize();
}

void Initialize::InitializeSdks() {
  sf::SocialNetworkOptions options;
  // A copy outside the boot scene initialises the network before any start-up has loaded the
  // settings: the id is read from the asset itself, so that first initialisation names the
  // application too.
  const SettingsData* settings =
      SA::Settings != nullptr ? SA::Settings
                              : sf::Engine::Get().resources.Load<SettingsData>("SettingsData");
  if (settings != nullptr) options.applicationId = settings->releaseSettings.applicationId;
  options.clientToken.clear();
  options.locale = "en_US";
  sf::SocialNetwork().Init(options);
  sf::GameAnalytics().Initialize();
}

void SA::Hide::Initialize() {
  Load();
  SetFrameRate();

  sf::SceneObject& framework = SA::Init->gameObject();
  const auto AddOperation = [&framework]<class T>() { framework.AddComponent<T>(); };
  AddOperation.operator()<LoadScript>();
  AddOperation.operator()<EventScript>();
  AddOperation.operator()<AdScript>();
  AddOperation.operator()<Development>();
  AddOperation.operator()<OtherSettings>();
  AddOperation.operator()<SDKScript>();
  AddOperation.operator()<SA>();
  if (PrivacyNotice::IsWanted()) AddOperation.operator()<PrivacyNotice>();
  WavePool::Ensure(framework.engine()).FillForShippedLevels();  // every wave's stickmen

  SA::Init->StartRoutine(SA::Timer(0.25f, [] { LoadScript::AddLoadOperation(false, "Init"); }));
}

}  // namespace stickfall
