/*
 * Keeps one process-wide list of enabled virtual cameras and lets a single one pose the main
 * camera. OnEnable and OnDisable maintain the list in enabling order. OnLateUpdate returns early
 * on a camera that LiveCamera does not pick, so competing cameras do not overwrite each other's
 * pose.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace sf {

namespace {

std::vector<Ref<VirtualCamera>>& Enabled() {
  static std::vector<Ref<VirtualCamera>> cameras = [] {
    std::vector<Ref<VirtualCamera>> made;
    made.reserve(16);
    return made;
  }();
  return cameras;
}

VirtualCamera* LiveCamera() {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : Enabled()) {
    VirtualCamera* camera = ref.Get();
    if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
    // The strict comparison keeps the earlier entry on a tie: priorities 10, 20, 20 pick the
    // second camera, not the third.
    if (best == nullptr || camera->priority > best->priority) best = camera;
  }
  return best;
}

// Two sines per axis at unrelated rates, so the wobble does not visibly repeat; the sum stays
// within -1..1.
float Wobble(double phase, double a, double b) {
  // The 1.3 shift means phase 0 gives about 0.39, not 0.
  return static_cast<float>(0.6 * std::sin(phase * a) + 0.4 * std::sin(phase * b + 1.3));
}

}  // namespace

glm::vec3 VirtualCamera::NoiseOffset(double seconds) const {
  const float amplitude = noiseAmplitude * noiseAmplitudeGain;
  if (amplitude == 0.0f) return glm::vec3(0);
  const double phase = 2.0 * std::numbers::pi * seconds * noiseFrequency * noiseFrequencyGain;
  return {amplitude * Wobble(phase, 1.0, 2.71), amplitude * Wobble(phase, 1.37, 3.14), 0.0f};
}

bool VirtualCamera::IsLive() const { return LiveCamera() == this; }

void VirtualCamera::OnEnable() {
  std::erase_if(Enabled(), [](const Ref<VirtualCamera>& ref) { return !ref; });
  // Enabling again appends at the back, so a re-enabled camera loses ties it used to win.
  Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
  std::erase_if(Enabled(),
                [this](const Ref<VirtualCamera>& ref) { return !ref || ref.Get() == this; });
}

void VirtualCamera::OnLateUpdate() {
  if (!IsLive()) return;
  Camera* camera = Camera::main();
  if (camera == nullptr) return;
  // Rotating the offset turns the shake from camera axes into world axes.
  const glm::quat rotation = transform().rotation();
  camera->transform().SetPositionAndRotation(
      transform().position() + rotation * NoiseOffset(engine().time.time()), rotation);
  camera->fieldOfView = lensFieldOfView;
}

}  // namespace sf
