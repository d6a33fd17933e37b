/*
 * Runs the level cycle (start, end, result panel, scene change) and decides when the save record
 * reaches the disk. While a frame runs and an SA exists, Save and SaveCoins only set pending
 * flags; FrameEnd raises the in-frame flag in SampleInput and, in Draw, lowers it and writes what
 * is due. Writes go through FlushSave, which stores the whole record. Settings have to be loaded
 * before the record, because they decide whether the save file is used at all.
 */
#include "game/framework/SA.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/SceneObject.h"
#include "engine/services/DeviceServices.h"
#include "game/flow/EventScript.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/framework/FadeScript.h"
#include "game/framework/Initialize.h"
#include "game/framework/SaveFile.h"
#include "game/framework/SettingsData.h"

namespace stickfall {
namespace {

// An optional inside a function, so the path is worked out on first use and ResetRun can drop the
// file and have it built afresh.
std::optional<SaveFile>& TheSaveFile() {
  static std::optional<SaveFile> file;
  return file;
}

SaveFile& File() {
  if (!TheSaveFile()) TheSaveFile().emplace(SaveFile::DefaultPath());
  return *TheSaveFile();
}

}  // namespace

// Tells the record when a frame is running and writes it once at the frame's end (step 8, after
// every update and routine of the frame).
class SA::FrameEnd : public sf::EngineSystem {
 public:
  void SampleInput() override { SA::_inFrame = true; }
  void Draw() override {
    SA::_inFrame = false;
    // With coins first pending at 10.0 s and a delay of 0.5, the first frame whose time is 10.5 or
    // later writes them.
    if (SA::_coinsPending &&
        sf::Engine::Get().time.unscaledTime() - SA::_coinsPendingSince >= SA::coinSaveDelay) {
      SA::_savePending = true;
    }
    if (SA::_savePending) SA::Hide::FlushSave();
  }
};

namespace {
SA::FrameEnd* frameEnd = nullptr;
sf::Engine* frameEndEngine = nullptr;
}  // namespace

void SA::OnCreate() {
  instance = this;
  static FrameEnd theFrameEnd;
  // A set frameEndEngine means the system is already registered, so another SA does not add it
  // twice. The system is static and therefore outlives the component that registered it.
  if (frameEndEngine == nullptr) {
    frameEnd = &theFrameEnd;
    frameEndEngine = &engine();
    frameEndEngine->AddSystem(*frameEnd);
  }
}

void SA::OnDestroy() {
  // Quitting (or the framework object going) writes what the last frame asked for.
  if (frameEndEngine == &engine()) {
    frameEndEngine->RemoveSystem(*frameEnd);
    frameEndEngine = nullptr;
  }
  // Lowered because no frame end may follow to pick up a later Save, which then writes at once.
  _inFrame = false;
  Hide::FlushSave();
}

void SA::StartGame(bool openPanel) {
  if (IsGame()) {
    Hide::Log("Game already started");
    return;
  }
  SetIsGame(true);
  Hide::FlushSave();  // what the merge phase earned or spent is on disk before play starts
  onStart.Invoke();
  if (openPanel && PanelManager::manager) {
    PanelManager::manager->Activate(PanelType::menu, false);
    PanelManager::manager->Activate(PanelType::game, true);
  }
}

void SA::EndGame(bool win, float delay, bool forceEnd, bool openPanel) {
  if (!IsGame() && !forceEnd) {
    Hide::Log("SA.IsGame is false.");
    return;
  }
  // Cleared before onEnd is raised, so a listener that calls EndGame again is ignored unless it
  // forces the end. Listeners also still see the level just played, since the record advances only
  // afterwards.
  SetIsGame(false);
  onEnd.Invoke(win);
  if (win) {
    // Winning level 3 makes it 4, which is even, so the environment index moves on; winning level
    // 4 leaves the index alone.
    ++SaveData.level;
    // The environment changes after every second win.
    if (SaveData.level % 2 == 0) ++SaveData.enviorement_index;
    Save();
  }
  Hide::FlushSave();  // the level's record reaches the file at its end
  if (!openPanel) return;
  if (delay == 0) {
    OpenResultPanel(win);
  } else if (instance) {
    // The routine needs a living SA as its host; without one, a non-zero delay opens no panel.
    instance->StartRoutine(instance->EndDelay(win, delay));
  }
}

sf::Routine SA::EndDelay(bool win, float delay) {
  co_await sf::WaitRealSeconds{delay};
  OpenResultPanel(win);
}

void SA::OpenResultPanel(bool win) {
  if (!PanelManager::manager) return;
  if (win) {
    PanelManager::manager->WinPanel();
  } else {
    PanelManager::manager->LosePanel();
  }
}

void SA::ReloadScene(int sceneIndex) {
  // Captures the index by value because the fade may call this after ReloadScene has returned.
  const auto then = [sceneIndex] {
    EventScript::NextScene();
    LoadScene(sceneIndex);
  };
  if (FadeScript::fadeScript) {
    FadeScript::fadeScript->StartFade(true, then);
  } else {
    then();  // a scene without a fade changes at once
  }
}

void SA::LoadScene(int sceneIndex) {
  Hide::FlushSave();
  sf::Engine::Get().scenes.LoadScene(sceneIndex);
}

void SA::Save() {
  if (Settings != nullptr && !Settings->loadSettings.loadSaveData) return;
  // The mark has to come before the flush, which returns early when nothing is pending.
  _savePending = true;
  if (!_inFrame || !instance) Hide::FlushSave();
}

void SA::SaveCoins() {
  if (Settings != nullptr && !Settings->loadSettings.loadSaveData) return;
  if (!_inFrame || !instance) {
    Save();
    return;
  }
  // Keeps the time of the oldest unsaved coins; restarting it on each kill would let a long burst
  // put the write off again and again.
  if (_coinsPending) return;
  _coinsPending = true;
  _coinsPendingSince = sf::Engine::Get().time.unscaledTime();
}

void SA::WriteRecord() { File().Write(SaveData); }

void SA::Hide::FlushSave() {
  if (!_savePending && !_coinsPending) return;
  // Both flags are cleared because one write of the whole record covers either kind of save.
  _savePending = false;
  _coinsPending = false;
  WriteRecord();
}

void SA::PlayHaptic(HapticTypes haptic) {
  if (!GameManager::canPlayHaptic) return;
  // The gate closes even for None, so such a call uses up the pulse too.
  GameManager::canPlayHaptic = false;
  if (haptic != HapticTypes::None) sf::DeviceServices::Current().PlayHaptic(haptic);
}

sf::Routine SA::Timer(float time, std::function<void()> action) {
  co_await sf::WaitRealSeconds{time};
  if (action) action();
}

std::string SA::GetHierachyPath(const sf::Transform& current) {
  return current.gameObject().HierarchyPath();
}

sf::Color SA::HSVToRGB(float h, float s, float v, float alpha) {
  sf::Color color = sf::Color::HSVToRGB(h, s, v, true);
  color.a = alpha;
  return color;
}

sf::Color SA::HSVToRGB360(float h, float s, float v, float alpha) {
  // Takes degrees and percentages: (180, 50, 100, 100) becomes (0.5, 0.5, 1, 1).
  return HSVToRGB(h / 360.0f, s / 100.0f, v / 100.0f, alpha / 100.0f);
}

// --- start-up ----------------------------------------------------------------------------------

const std::filesystem::path& SA::Hide::savePath() { return File().Path(); }

void SA::Hide::Load() {
  // Comes first because loadSaveData decides whether the file is read; Settings is non-null after
  // this call.
  LoadSettings();
  if (!Settings->loadSettings.loadSaveData) {
    SaveData = {};
    return;
  }
  SaveData = File().Load();
}

void SA::Hide::LoadSettings() {
  LoadSettingsData();
  TextSettingsData = Settings->uiSettings.textStyles;
}

void SA::Hide::LoadSettingsData() {
  // Owns the fallback for the rest of the process, since Settings is a plain pointer that frees
  // nothing.
  static std::unique_ptr<SettingsData> defaults;
  Settings = sf::Engine::Get().resources.Load<SettingsData>("SettingsData");
  if (Settings == nullptr) {
    // Not stored anywhere: the run goes on with the values a new asset has.
    if (!defaults) defaults = std::make_unique<SettingsData>();
    Settings = defaults.get();
  }
}

void SA::Hide::SetFrameRate() {
  sf::Engine& engine = sf::Engine::Get();
  engine.time.vSyncCount = 0;
  engine.time.targetFrameRate = 60;
}

void SA::Hide::ResetRun() {
  instance = nullptr;
  Init = nullptr;
  Settings = nullptr;
  SaveData = {};
  TextSettingsData = nullptr;
  onStart.Clear();
  onEnd.Clear();
  _isGame = false;
  // Pending saves are dropped here, not written.
  _savePending = false;
  _coinsPending = false;
  _inFrame = false;
  // The system is removed only if its engine is still the current one; otherwise the remembered
  // pointer may be stale and is merely forgotten.
  if (frameEndEngine != nullptr && sf::Engine::Exists() && &sf::Engine::Get() == frameEndEngine) {
    frameEndEngine->RemoveSystem(*frameEnd);
  }
  frameEndEngine = nullptr;
  TheSaveFile().reset();
}

}  // namespace stickfall
