// 100 ragdolls of 11 bodies joined by cone-twist joints fall on a ground box at 50 steps per
// second, spread out or piled on one spot, each leaning a little. Each run is the first eight
// seconds after the drop; reports time per step over the whole run, over its first three seconds
// (tumbling_us_per_step: the ragdolls fall and tumble, the cost a game meets when a field of
// stickmen dies; the mean over eight seconds hides it under five seconds of sleep) and over its
// last two; heap allocations per step (Bullet's allocator included) over the whole run, over the
// steps after the first (which makes the 1000 joints) and over the last two seconds, when the
// ragdolls lie still (they are all asleep by then). How it looks: the bodies asleep after one, two
// and three seconds and at the end, and the widest any joint came apart in the first three
// seconds (widest_joint_gap_mm, sampled every fifth step) and the farthest any came past a limit
// (most_past_limits_deg; the twist and the two swings also apart). Run under
// `valgrind --tool=callgrind --instr-atstart=no` it counts the instructions of the first three
// seconds only, a measure that other builds on the machine do not disturb.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

struct Bone {
  const char* name;
  int parent;          // index of the parent bone, -1 for the hips
  glm::vec3 position;  // relative to the ragdoll's root
  float length, radius;
  int direction;  // capsule axis
};

// A stickman lying in T pose: hips, spine, head, two arms and two legs of two bones each.
constexpr Bone kBones[] = {
    {"hips", -1, {0, 1.0f, 0}, 0.3f, 0.12f, 0},
    {"spine", 0, {0, 1.35f, 0}, 0.4f, 0.1f, 1},
    {"head", 1, {0, 1.75f, 0}, 0.25f, 0.12f, 1},
    {"armL1", 1, {-0.35f, 1.5f, 0}, 0.3f, 0.05f, 0},
    {"armL2", 3, {-0.65f, 1.5f, 0}, 0.3f, 0.05f, 0},
    {"armR1", 1, {0.35f, 1.5f, 0}, 0.3f, 0.05f, 0},
    {"armR2", 5, {0.65f, 1.5f, 0}, 0.3f, 0.05f, 0},
    {"legL1", 0, {-0.12f, 0.7f, 0}, 0.4f, 0.07f, 1},
    {"legL2", 7, {-0.12f, 0.3f, 0}, 0.4f, 0.06f, 1},
    {"legR1", 0, {0.12f, 0.7f, 0}, 0.4f, 0.07f, 1},
    {"legR2", 9, {0.12f, 0.3f, 0}, 0.4f, 0.06f, 1},
};

void BuildRagdoll(sf::Engine& engine, const glm::vec3& at, const glm::quat& tilt, int layer) {
  sf::SceneObject* root = engine.CreateObject("ragdoll");
  root->transform().SetPosition(at);
  std::vector<sf::SceneObject*> bones;
  for (const Bone& bone : kBones) {
    sf::Transform* parent = bone.parent < 0 ? &root->transform()
                                            : &bones[static_cast<size_t>(bone.parent)]->transform();
    sf::SceneObject* object = engine.CreateObject(bone.name, parent);
    object->layer = layer;
    object->transform().SetPositionAndRotation(at + tilt * bone.position, tilt);
    auto* capsule = object->AddComponent<sf::CapsuleCollider>();
    capsule->radius = bone.radius;
    capsule->height = bone.length;
    capsule->direction = bone.direction;
    auto* body = object->AddComponent<sf::Rigidbody>();
    body->mass = bone.parent < 0 ? 3.0f : 1.0f;
    body->angularDrag = 0.3f;
    if (bone.parent >= 0) {
      auto* joint = object->AddComponent<sf::ConeTwistJoint>();
      joint->connectedBody = bones[static_cast<size_t>(bone.parent)]->GetComponent<sf::Rigidbody>();
      const glm::vec3 toParent = kBones[bone.parent].position - bone.position;
      joint->anchor = toParent * 0.5f;
      joint->axis = bone.direction == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
      joint->swingAxis = bone.direction == 0 ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    }
    bones.push_back(object);
  }
}

// How far the joints came apart and past their limits, at the worst of them (degrees past: all
// three angles, the twist alone, the two swings alone).
struct JointWorst {
  float gap = 0, past = 0, pastTwist = 0, pastSwing = 0;
  void Look(const std::vector<const sf::ConeTwistJoint*>& joints) {
    for (const sf::ConeTwistJoint* joint : joints) {
      const sf::ConeTwistJoint::Reading now = joint->Read();
      gap = std::max(gap, now.gap);
      past = std::max(past, joint->PastLimits(now));
      pastTwist = std::max(pastTwist, std::abs(now.twist) - joint->twistLimit);
      pastSwing =
          std::max({pastSwing, std::abs(now.swing1 - joint->swing1Centre) - joint->swing1Limit,
                    std::abs(now.swing2) - joint->swing2Limit});
    }
  }
};

using bench::CpuSeconds;

void BM_HundredRagdollsFalling(benchmark::State& state) {
  const bool piled = state.range(0) != 0;
  sf::Engine engine;
  engine.time.SetFixedDeltaTime(0.02);
  sf::PhysicsWorld world;
  engine.AddSystem(world);
  auto* ground = engine.CreateObject("ground")->AddComponent<sf::BoxCollider>();
  ground->size = {60, 1, 60};
  ground->transform().SetPosition({0, -0.5f, 0});
  const int layer = sf::Layers::NameToLayer("Ragdoll");
  for (int i = 0; i < 100; ++i) {
    const glm::vec3 at = piled ? glm::vec3((i % 3) * 0.2f, (i / 3) * 0.1f, (i % 5) * 0.1f)
                               : glm::vec3((i % 10) * 2.0f - 9, 0.5f, (i / 10) * 2.0f - 9);
    // Each leans 2 to 6 degrees forward or back, as a stickman does when it is hit. Dropped
    // exactly upright, a ragdoll falls within one plane and can come to balance on its side
    // with its upper limbs raised, jittering awake, where nothing tips it out of the plane.
    const float side = i % 2 ? 1.0f : -1.0f;
    const float lean = glm::radians(side * (2.0f + static_cast<float>(i % 5)));
    BuildRagdoll(engine, at, glm::angleAxis(lean, glm::vec3(1, 0, 0)), layer);
  }
  engine.Step(0.0);  // starts run, nothing simulated yet
  std::vector<sf::Rigidbody*> all;
  for (const auto& object : engine.objects()) object->GetComponents(all);
  auto asleep = [&] {
    int count = 0;
    for (sf::Rigidbody* body : all) count += body->IsSleeping();
    return count;
  };
  int asleepAt[3] = {0, 0, 0};  // after one, two and three seconds
  std::vector<const sf::ConeTwistJoint*> joints;
  for (const auto& object : engine.objects()) {
    if (const auto* joint = object->GetComponent<sf::ConeTwistJoint>()) joints.push_back(joint);
  }
  JointWorst worst;
  double notTimed = 0;  // the gap measurements, left out of the tumbling time

  bench::AllocationCounter allocations;
  const uint64_t bulletBefore = sf::PhysicsWorld::BulletAllocations();
  uint64_t settledFrom = 0, afterFirst = 0;
  int stepIndex = 0;
  double settledStart = 0, tumblingEnd = 0;
  const double tumblingStart = CpuSeconds();
  // Under `valgrind --tool=callgrind --instr-atstart=no` only the tumbling phase is counted.
  CALLGRIND_START_INSTRUMENTATION;
  for (auto _ : state) {
    if (stepIndex == 150) {
      tumblingEnd = CpuSeconds();
      CALLGRIND_STOP_INSTRUMENTATION;
    }
    if (stepIndex++ == 300) {
      settledFrom = allocations.Count() + sf::PhysicsWorld::BulletAllocations() - bulletBefore;
      settledStart = CpuSeconds();
    }
    engine.Step(0.02);
    if (stepIndex % 5 == 0 && stepIndex <= 150) {
      const double before = CpuSeconds();
      worst.Look(joints);
      notTimed += CpuSeconds() - before;
    }
    if (stepIndex % 50 == 0 && stepIndex <= 150) asleepAt[stepIndex / 50 - 1] = asleep();
    if (stepIndex == 1) {
      afterFirst = allocations.Count() + sf::PhysicsWorld::BulletAllocations() - bulletBefore;
    }
  }
  // Read before the reporting below allocates.
  const uint64_t total = allocations.Count() + sf::PhysicsWorld::BulletAllocations() - bulletBefore;
  const double settledSeconds = CpuSeconds() - settledStart;
  state.counters["tumbling_us_per_step"] = (tumblingEnd - tumblingStart - notTimed) * 1e6 / 150;
  state.counters["widest_joint_gap_mm"] = worst.gap * 1000;
  state.counters["most_past_limits_deg"] = worst.past;
  state.counters["most_past_twist_deg"] = worst.pastTwist;
  state.counters["most_past_swing_deg"] = worst.pastSwing;
  state.counters["settled_us_per_step"] = settledSeconds * 1e6 / (stepIndex - 300);
  state.counters["asleep_after_1s"] = asleepAt[0];
  state.counters["asleep_after_2s"] = asleepAt[1];
  state.counters["asleep_after_3s"] = asleepAt[2];
  state.counters["asleep_at_end"] = asleep();
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(total) / stepIndex);
  state.counters["later_allocs_per_step"] =
      benchmark::Counter(static_cast<double>(total - afterFirst) / (stepIndex - 1));
  state.counters["settled_allocs_per_step"] =
      benchmark::Counter(static_cast<double>(total - settledFrom) / (stepIndex - 300));
}
BENCHMARK(BM_HundredRagdollsFalling)
    ->ArgName("piled")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
