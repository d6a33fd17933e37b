#pragma once

#include <string>
#include <vector>

#include "engine/assets/SettingsAsset.h"

namespace sf {

// One sound the game can ask for by name: the file that holds it (a path under the assets
// folder), how loud it plays, and the two limits that keep a gun firing ten times a second from
// turning into noise.
struct SoundCue {
  std::string name;      // what the game asks for: "Shot Rifle"
  std::string file;      // "Sounds/shot_rifle.wav"
  float volume = 1;      // 0..1, times the player's volume
  float minInterval = 0.05f;  // seconds: a repeat sooner than this after the last one is dropped
  int voices = 2;        // at most this many of the cue at once; a new one cuts the oldest
};

// The game's sounds as content ("kind": "settings", "type": "SoundBank"): a designer swaps a
// sound or its volume here without touching code.
class SoundBank : public SettingsAsset {
 public:
  std::vector<SoundCue> cues;

  // The cue of that name, or nullptr.
  const SoundCue* Find(std::string_view name) const;
};

// Registers SoundBank with the content types (once; the game's content registration calls it).
void RegisterSoundContent();

}  // namespace sf
