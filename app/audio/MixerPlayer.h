#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/services/SoundService.h"

struct Mix_Chunk;

namespace stickfall {

// The sound service on SDL_mixer. Open() opens the audio device once and loads every cue's sound
// before the first frame; a play then only picks a channel, so it allocates nothing. Each cue
// owns as many channels as its `voices`: a new play takes a free one of them, or cuts the cue's
// oldest. Without an audio device it stays silent, with one log line.
class MixerPlayer : public sf::SoundService {
 public:
  static constexpr int kSampleRate = 22050;

  MixerPlayer() = default;
  ~MixerPlayer() override;

  // Opens the device (SDL's audio sub-system, mono 16-bit at kSampleRate) and loads the bank's
  // sounds from the assets folder. False, silent and logged once when there is no device; a
  // sound that cannot be loaded is logged and only that cue stays silent.
  bool Open(const sf::SoundBank* bank);
  void Close();

  bool isOpen() const { return _open; }
  // Plays handed to the mixer since Open (each cue that passed the rules and had a sound).
  uint64_t playCount() const { return _playCount; }
  // Channels sounding now.
  int Sounding() const;

 protected:
  void Emit(int cue, float volume) override;
  void OnBank(const sf::SoundBank* bank) override;
  double Now() const override;

 private:
  void FreeChunks();

  bool _open = false;
  std::array<Mix_Chunk*, kMaxCues> _chunks{};
  uint64_t _playCount = 0;
};

}  // namespace stickfall
