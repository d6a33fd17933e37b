#include "app/audio/MixerPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/services/SoundBank.h"

namespace stickfall {

MixerPlayer::~MixerPlayer() { Close(); }

bool MixerPlayer::Open(const sf::SoundBank* bank) {
  if (_open) Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sf::Log::Info(std::string("No audio device (") + SDL_GetError() + "): the game plays silently");
    return false;
  }
  // A driver that can list its devices and lists none (a machine without a sound card): opening
  // its default device would only fill the console with the sound library's own complaints.
  if (SDL_GetNumAudioDevices(0) == 0) {
    sf::Log::Info(std::string("No audio device (") + SDL_GetCurrentAudioDriver() +
                  " lists none): the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // A small buffer: a shot is heard within about 23 ms of the frame that fired it.
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 1, 512) != 0) {
    sf::Log::Info(std::string("No audio device (") + Mix_GetError() +
                  "): the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  _open = true;
  SetBank(bank);
  return true;
}

void MixerPlayer::Close() {
  if (!_open) return;
  Mix_HaltChannel(-1);
  FreeChunks();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _open = false;
}

void MixerPlayer::FreeChunks() {
  for (Mix_Chunk*& chunk : _chunks) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
}

void MixerPlayer::OnBank(const sf::SoundBank* bank) {
  if (!_open) return;
  Mix_HaltChannel(-1);
  FreeChunks();
  if (bank == nullptr) {
    Mix_AllocateChannels(0);
    return;
  }
  const int cues = std::min<int>(int(bank->cues.size()), kMaxCues);
  int channels = 0;
  for (int i = 0; i < cues; ++i) channels += std::clamp(bank->cues[size_t(i)].voices, 1, 8);
  Mix_AllocateChannels(channels);
  int first = 0;
  for (int i = 0; i < cues; ++i) {
    const sf::SoundCue& cue = bank->cues[size_t(i)];
    const int voices = std::clamp(cue.voices, 1, 8);
    Mix_GroupChannels(first, first + voices - 1, i);
    first += voices;
    const std::string file = (sf::Resources::Root() / cue.file).string();
    // Opened apart from the decoding, so a missing file is named as missing.
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    _chunks[size_t(i)] = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (_chunks[size_t(i)] == nullptr) {
      sf::Log::Warning("Sound cue \"" + cue.name + "\": cannot load " + file + " (" +
                       Mix_GetError() + "); it plays nothing");
    }
  }
}

void MixerPlayer::Emit(int cue, float volume) {
  if (!_open) return;
  Mix_Chunk* chunk = _chunks[size_t(cue)];
  if (chunk == nullptr) return;
  int channel = Mix_GroupAvailable(cue);
  if (channel < 0) channel = Mix_GroupOldest(cue);
  if (channel < 0) return;
  Mix_Volume(channel, std::clamp(int(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME));
  if (Mix_PlayChannel(channel, chunk, 0) >= 0) ++_playCount;
}

int MixerPlayer::Sounding() const { return _open ? Mix_Playing(-1) : 0; }

double MixerPlayer::Now() const { return double(SDL_GetTicks64()) / 1000.0; }

}  // namespace stickfall
