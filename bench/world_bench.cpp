// The world's effect pools under fire: 200 particle effects and 100 floating numbers a second,
// spread over the frames of a 60-frames-a-second run of 600 frames, with the vector helpers a
// turning avatar calls every frame. Reports time per frame and heap allocations after the first
// frame (which starts everything) — the pools are filled at creation and never grow.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/GameContent.h"
#include "game/world/DamageIndicator.h"
#include "game/world/ParticleManager.h"
#include "game/world/Utils.h"

namespace {

using stickfall::DamageIndicator;
using stickfall::ParticleManager;

// The caller owns the parsed template. The benchmark keeps both of its templates in locals until
// it returns, because prefParticle-style fields such as particlePrefab and prefText take only the
// raw pointer.
std::unique_ptr<sf::ObjectTemplate> Template(const char* json) {
  std::vector<std::string> errors;
  sf::ContentReader reader("bench", errors);
  return sf::ObjectTemplate::Read(sf::Json::parse(json), reader);
}

// Builds the two pools, then treats each benchmark iteration as one frame: start the effects and
// labels that have fallen due, call the vector helpers, step the engine. Setup stays outside both
// the timing and the allocation count.
void BM_EffectsAndNumbers(benchmark::State& state) {
  stickfall::RegisterGameContent();
  sf::Engine engine;
  // Each copy is played again every 0.2 s while its 0.5 s particles live: room for three bursts,
  // or the full pool drops emission (and logs it, which allocates).
  const auto effect = Template(R"({"kind": "template", "root": {"name": "Effect",
      "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 64, "burstCount": 16,
                                                           "startLifetime": 0.5}}]}})");
  const auto label = Template(R"({"kind": "template", "root": {"name": "Label",
      "components": [{"type": "RectTransform"}, {"type": "DamageTextScript"}],
      "children": [{"name": "Text", "components": [{"type": "RectTransform"},
                                                  {"type": "Text"}]}]}})");

  sf::SceneObject* cameraObject = engine.CreateObject("Main Camera");
  cameraObject->tag = std::string(sf::Camera::kMainCameraTag);
  cameraObject->transform().SetPosition({0, 6, -10});
  cameraObject->AddComponent<sf::Camera>();

  sf::SceneObject* particles = engine.CreateObject("Particles");
  // Inactive until the list below is filled, so the manager first becomes active with every entry
  // in place; the numbers object further down is set up in the same order.
  particles->SetActive(false);
  auto* manager = particles->AddComponent<ParticleManager>();
  for (int type = 0; type < ParticleManager::kParticleTypeCount; ++type) {
    ParticleManager::ParticleClass entry;
    entry.particleType = static_cast<ParticleManager::ParticleType>(type);
    entry.particlePrefab = effect.get();
    // The run plays types 0 to 3, so 200 effects a second give each type 50, and ten copies taken
    // in turn give each copy 5, one every 0.2 s. With 0.5 s particles, bursts from 0, 0.2 and 0.4
    // s overlap: 3 x 16 = 48, within maxParticles of 64.
    entry.poolCount = 10;
    manager->particleClasses.push_back(std::move(entry));
  }
  particles->SetActive(true);

  sf::SceneObject* canvas = engine.CreateObject("Numbers Canvas");
  canvas->AddComponent<sf::RectTransform>();
  canvas->AddComponent<sf::Canvas>()->renderMode = sf::RenderMode::WorldSpace;
  sf::SceneObject* numbers = engine.CreateObject("Numbers", &canvas->transform());
  numbers->SetActive(false);
  auto* indicator = numbers->AddComponent<DamageIndicator>();
  indicator->prefText = label.get();
  indicator->speed = 1;
  indicator->moveCurve.AddKey(0, 0);
  indicator->moveCurve.AddKey(1, 2);
  // A label swells from 0.3 to 1.2 over the first fifth of the curve, then shrinks to nothing at
  // its end.
  indicator->scaleCurve.AddKey(0, 0.3f);
  indicator->scaleCurve.AddKey(0.2f, 1.2f);
  indicator->scaleCurve.AddKey(1, 0);
  for (int colour = 0; colour < DamageIndicator::kColorTypeCount; ++colour) {
    indicator->colors.push_back({"", static_cast<DamageIndicator::ColorType>(colour), {1, 1, 1, 1}});
  }
  numbers->SetActive(true);

  // The texts a coin gain shows, made before the run as the game's own callers keep theirs.
  std::array<std::string, 50> texts;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = "+" + std::to_string(i * 5);

  constexpr double kFrame = 1.0 / 60.0;
  // Fractions of an effect or label carry over between frames. About 3.33 effects fall due per
  // frame, so a frame starts 3 or 4; labels come at about 1.67, so 1 or 2.
  double effectsDue = 0, labelsDue = 0;
  int frame = 0, effects = 0, labels = 0;
  uint64_t firstFrameAllocations = 0;
  float sink = 0;
  // Created after the pools, texts and templates, so their allocations stay out of the count.
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    effectsDue += 200 * kFrame;
    labelsDue += 100 * kFrame;
    for (; effectsDue >= 1; effectsDue -= 1, ++effects) {
      const glm::vec3 at(float(effects % 7) - 3, 1, float(effects % 11));
      manager->PlayParticle(static_cast<ParticleManager::ParticleType>(effects % 4), at,
                            stickfall::Utils::LookAt(at, {0, 1, 0}, false, true));
    }
    for (; labelsDue >= 1; labelsDue -= 1, ++labels) {
      indicator->Show({float(labels % 5) - 2, 2, float(labels % 9)}, texts[labels % texts.size()],
                      static_cast<DamageIndicator::ColorType>(labels % 7));
    }
    const glm::vec3 aim(float(frame % 13) - 6, 0, 20);
    // Summing the results into sink, which is handed to DoNotOptimize after the loop, keeps the
    // compiler from dropping these calls.
    sink += stickfall::Utils::Direction({0, 1, 0}, aim, false, true).x +
            stickfall::Utils::Angle(aim, {0, 0, 1}) + stickfall::Utils::Distance(aim, {0, 0, 0});
    engine.Step(kFrame);
    if (++frame == 1) firstFrameAllocations = allocations.Count();
  }
  // Read before the counters are filled in, since adding entries to that map allocates too.
  const uint64_t total = allocations.Count();
  benchmark::DoNotOptimize(sink);
  state.counters["effects"] = effects;
  state.counters["labels"] = labels;
  // Should stay 0: a dropped emission is logged, and the log's allocations would then be mixed
  // into the figures below.
  state.counters["dropped_particles"] = [&] {
    int dropped = 0;
    for (const auto& entry : manager->particleClasses) {
      for (const auto& copy : entry.particles) dropped += copy->droppedCount();
    }
    return dropped;
  }();
  state.counters["first_frame_allocs"] = static_cast<double>(firstFrameAllocations);
  // A total over the remaining 599 frames, not an average per frame.
  state.counters["allocs_after_first_frame"] = static_cast<double>(total - firstFrameAllocations);
}
// The count is fixed because the totals above depend on it: 600 frames are 10 s of play, about
// 2000 effects and 1000 labels.
BENCHMARK(BM_EffectsAndNumbers)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
