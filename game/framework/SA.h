#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/services/HapticType.h"
#include "game/framework/SaveData.h"

namespace sf {
class Transform;
}

namespace stickfall {

class Initialize;
class SettingsData;
class TextSettingsData;

// The framework's run-wide state and operations: settings, the save record, whether a level is
// being played, the level start and end events, scene changes behind a fade, haptics. One SA
// component lives on the persistent framework object and hosts the framework's routines.
class SA : public sf::Component {
 public:
  using HapticTypes = sf::HapticType;

  static inline sf::Ref<SA> instance;
  static inline sf::Ref<stickfall::Initialize> Init;
  static inline stickfall::SettingsData* Settings = nullptr;
  static inline stickfall::SaveData SaveData;
  static inline stickfall::TextSettingsData* TextSettingsData = nullptr;
  static inline sf::Event<> onStart;
  static inline sf::Event<bool> onEnd;

  static bool IsGame() { return _isGame; }
  static void SetIsGame(bool isGame) { _isGame = isGame; }

  // Starts a level: raises onStart once, and with openPanel swaps the menu for the game panel.
  static void StartGame(bool openPanel);
  // Ends a level: raises onEnd, advances and saves the record on a win, and opens the result
  // panel after `delay` real seconds (at once for exactly 0). Ignored while no level is played
  // unless forceEnd.
  static void EndGame(bool win, float delay, bool forceEnd, bool openPanel);
  // Fades to black, empties onStart and onEnd, then loads the scene.
  static void ReloadScene(int sceneIndex);
  static void LoadScene(int sceneIndex);
  // Marks the record for saving. Within a frame the file is written once, at the frame's end,
  // however many times the frame asked (a monster's fall kills dozens of stickmen at once, each
  // paying coins); level end, scene loads and quitting write at once. Outside a frame, or with no
  // framework object to keep the frame's end, it writes at once.
  static void Save();
  // Marks the record for saving after coins were earned in play. Kills come in bursts and
  // each write waits for the disk, so such a save reaches the file at the end of the first frame
  // at least coinSaveDelay seconds of play after the first change it holds; any other save, the
  // start and end of a level, scene loads and quitting write it at once. A game killed in play
  // therefore loses at most the coins of its last coinSaveDelay seconds.
  static void SaveCoins();
  static constexpr double coinSaveDelay = 0.5;
  static int GetLevel() { return SaveData.level; }
  // One haptic pulse, unless the game manager's gate is closed (at most one per 0.1 s).
  static void PlayHaptic(HapticTypes haptic);
  // A routine for the caller to start on a host: waits `time` real seconds, then runs action.
  static sf::Routine Timer(float time, std::function<void()> action);
  static std::string GetHierachyPath(const sf::Transform& current);
  static sf::Color HSVToRGB(float h, float s, float v, float alpha);
  static sf::Color HSVToRGB360(float h, float s, float v, float alpha);

  void OnCreate() override;
  void OnDestroy() override;

  // The engine system that tells when a frame runs and writes a marked record at its end.
  class FrameEnd;

  // Start-up and the framework's development hooks.
  class Hide {
   public:
    static void Initialize();
    static void Load();
    static void LoadSettings();
    static void LoadSettingsData();
    static void SetFrameRate();
    // The save file: the data folder followed by "/save.data", fixed on first use.
    static const std::filesystem::path& savePath();

    // Development messages go nowhere; they only document what the framework noticed.
    template <class... Any>
    static void Log(const Any&...) {}
    template <class... Any>
    static void LogError(const Any&...) {}
    template <class... Any>
    static void LogWarning(const Any&...) {}
    template <class... Any>
    static void EventLog(const Any&...) {}
    template <class... Any>
    static void EventLogError(const Any&...) {}
    template <class... Any>
    static void EventLogWarning(const Any&...) {}

    // Forgets the run: the state a fresh process starts with (tests run many games in one).
    static void ResetRun();
    // Writes the record now if a save (coins' included) is pending.
    static void FlushSave();
    static bool savePending() { return _savePending || _coinsPending; }
  };

 private:
  static void OpenResultPanel(bool win);
  sf::Routine EndDelay(bool win, float delay);
  static void WriteRecord();
  static inline bool _isGame = false;
  static inline bool _savePending = false;
  static inline bool _inFrame = false;
  static inline bool _coinsPending = false;
  static inline double _coinsPendingSince = 0;  // unscaled play time of the oldest unsaved coins
};

}  // namespace stickfall
