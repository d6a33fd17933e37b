/*
 * Turns a cue name into at most one Emit call. SetBank fills a fixed table from the bank; Play
 * looks the name up there, then applies the off switch, the volume and the repeat interval before
 * a derived player makes the sound in Emit. Until a bank is set, Play returns at once.
 */
#include "engine/services/SoundService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/SoundBank.h"

namespace sf {
namespace {

SoundService*& Installed() {
  static SoundService* service = nullptr;
  return service;
}

}  // namespace

SoundService& SoundService::Current() {
  if (Installed() != nullptr) return *Installed();
  static SoundService silent;
  return silent;
}

void SoundService::Install(SoundService* service) { Installed() = service; }

void SoundService::SetBank(const SoundBank* bank) {
  _cueCount = 0;
  _hasBank = bank != nullptr;
  _reported.clear();
  if (bank != nullptr) {
    if (bank->cues.size() > size_t(kMaxCues)) {
      Log::Error("The sound bank lists " + std::to_string(bank->cues.size()) +
                 " cues; the first " + std::to_string(kMaxCues) + " are played, the rest are not");
    }
    for (const SoundCue& source : bank->cues) {
      if (_cueCount == kMaxCues) break;
      Cue& cue = _cues[size_t(_cueCount++)];
      // Slots are reused from the previous bank; the reset also puts lastStart far in the past, so
      // a cue's first play passes the interval check.
      cue = Cue{};
      cue.name = source.name;
      cue.volume = std::clamp(source.volume, 0.0f, 1.0f);
      cue.minInterval = std::max(0.0f, source.minInterval);
    }
  }
  OnBank(bank);
}

int SoundService::CueIndex(std::string_view name) const {
  for (int i = 0; i < _cueCount; ++i) {
    if (_cues[size_t(i)].name == name) return i;
  }
  return -1;
}

void SoundService::Play(std::string_view name) {
  if (!_hasBank || name.empty()) return;
  const int index = CueIndex(name);
  if (index < 0) {
    if (std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
      _reported.emplace_back(name);
      Log::Warning("No sound cue \"" + std::string(name) +
                   "\" in the sound bank; it plays nothing");
    }
    return;
  }
  Cue& cue = _cues[size_t(index)];
  if (!_settings.enabled) return;
  const float volume = cue.volume * _settings.volume;
  if (volume <= 0) return;
  // A repeat inside the interval is dropped, not queued: a late shot sound is worse than none.
  const double now = Now();
  if (now - cue.lastStart < cue.minInterval) return;
  // Stamped only when the cue really starts, so dropped repeats do not extend the wait: with 0.05
  // s, calls at 0, 0.03 and 0.06 s play the first and third.
  cue.lastStart = now;
  Emit(index, volume);
}

void SoundService::Apply(const SoundSettings& settings) {
  _settings = settings;
  _settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
  OnSettings();
}

bool SoundService::LoadSettingsOnce(const std::filesystem::path& path) {
  if (_settingsLoaded) return false;
  // Set before the load, so a missing or malformed file also counts and is not tried again.
  _settingsLoaded = true;
  Apply(SoundSettings::Load(path));
  return true;
}

}  // namespace sf
