#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/SoundSettings.h"

namespace sf {

class SoundBank;

// What the game asks of the speakers: Play("Merge"). The rules every player shares live here:
// the cue list read from content, the off switch and volume, and the repeat limit per cue. The
// base class is silent: headless runs and tests play nothing unless they install a player (the
// window's mixer, or SoundRecorder in tests).
class SoundService {
 public:
  static constexpr int kMaxCues = 64;

  SoundService() = default;
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;
  virtual ~SoundService() = default;

  // The installed player, else the process's silent one.
  static SoundService& Current();
  // Installs a player for the whole process; nullptr goes back to the silent one. The caller
  // keeps it alive while installed.
  static void Install(SoundService* service);

  // Takes the cues before the first frame (the player loads their sounds here). A bank with
  // more than kMaxCues cues keeps the first ones, with an error. nullptr forgets every cue.
  void SetBank(const SoundBank* bank);
  int cueCount() const { return _cueCount; }
  // The cue's index in the bank, or -1.
  int CueIndex(std::string_view name) const;

  // Plays the named cue once, unless sound is off, its volume is 0, or the same cue started less
  // than its minimum interval ago. An empty name plays nothing. A name the bank lacks is
  // reported once per name (when a bank is set; without one every name is silently ignored).
  // Allocates nothing.
  void Play(std::string_view cue);

  const SoundSettings& settings() const { return _settings; }
  void Apply(const SoundSettings& settings);
  // Loads the data folder's file once per process (later calls keep what is in memory); true
  // when this call loaded it.
  bool LoadSettingsOnce(const std::filesystem::path& path);
  bool settingsLoaded() const { return _settingsLoaded; }

  // Seconds on the clock the repeat limit reads. The silent service and the recorder read the
  // time set here (tests step it); a real player reads its own clock.
  void SetTime(double seconds) { _now = seconds; }

 protected:
  virtual double Now() const { return _now; }
  // A cue that passed every rule: `volume` is the cue's volume times the player's, above 0.
  virtual void Emit(int cue, float volume) {
    (void)cue;
    (void)volume;
  }
  // The bank changed (the player loads or drops its sounds).
  virtual void OnBank(const SoundBank* bank) { (void)bank; }
  // The volume or the switch changed.
  virtual void OnSettings() {}

  struct Cue {
    std::string_view name;  // points into the bank, which outlives the service's use of it
    float volume = 1;
    double minInterval = 0;
    double lastStart = -1e300;
  };
  const Cue& cue(int index) const { return _cues[size_t(index)]; }

 private:
  std::array<Cue, kMaxCues> _cues{};
  int _cueCount = 0;
  bool _hasBank = false;
  SoundSettings _settings;
  bool _settingsLoaded = false;
  double _now = 0;
  std::vector<std::string> _reported;  // unknown names already reported
};

}  // namespace sf
