// Asking for a sound during play: the sound service's rules alone (a player that only counts),
// and the window's SDL_mixer player on SDL's dummy audio driver with the shipped bank, every cue
// in turn with its repeat interval set to 0 so every play reaches the mixer. Reports the time per
// play and the heap allocations per play (none are allowed: plays happen inside frames).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/audio/MixerPlayer.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/services/SoundBank.h"
#include "engine/services/SoundService.h"
#include "game/framework/GameContent.h"

namespace {

class CountingSound : public sf::SoundService {
 public:
  uint64_t emitted = 0;

 protected:
  void Emit(int, float) override { ++emitted; }
};

sf::SoundBank ShippedBankWithoutIntervals(sf::Engine& engine) {
  stickfall::RegisterGameContent();
  const sf::SoundBank* shipped = engine.resources.Load<sf::SoundBank>("Sounds/Sound Bank");
  sf::SoundBank bank = shipped != nullptr ? *shipped : sf::SoundBank{};
  for (sf::SoundCue& cue : bank.cues) cue.minInterval = 0;
  return bank;
}

template <class Play>
void Measure(benchmark::State& state, const sf::SoundBank& bank, Play play) {
  uint64_t allocations = 0;
  uint64_t plays = 0;
  size_t next = 0;
  for (auto _ : state) {
    const std::string& name = bank.cues[next].name;
    next = (next + 1) % bank.cues.size();
    bench::AllocationCounter counter;
    play(name);
    allocations += counter.Count();
    ++plays;
  }
  state.counters["allocations_per_play"] = double(allocations) / double(plays);
  state.counters["cues"] = double(bank.cues.size());
}

void BM_ServiceRulesPerPlay(benchmark::State& state) {
  sf::Engine engine;
  const sf::SoundBank bank = ShippedBankWithoutIntervals(engine);
  CountingSound sound;
  sound.SetBank(&bank);
  double time = 0;
  Measure(state, bank, [&](const std::string& name) {
    sound.SetTime(time += 0.001);
    sound.Play(name);
  });
  state.counters["heard"] = double(sound.emitted);
}
BENCHMARK(BM_ServiceRulesPerPlay);

void BM_MixerPlayPerPlay(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  sf::Engine engine;
  const sf::SoundBank bank = ShippedBankWithoutIntervals(engine);
  stickfall::MixerPlayer player;
  if (!player.Open(&bank)) {
    state.SkipWithError("the dummy audio driver did not open");
    return;
  }
  Measure(state, bank, [&](const std::string& name) { player.Play(name); });
  state.counters["mixed"] = double(player.playCount());
}
BENCHMARK(BM_MixerPlayPerPlay);

}  // namespace

BENCHMARK_MAIN();
