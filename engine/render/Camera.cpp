#include "engine/render/Camera.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Screen.h"

namespace sf {

namespace {

// Enabled cameras in the order they were enabled. Refs, so a camera whose engine went away
// without disabling it can never be returned.
std::vector<Ref<Camera>>& Enabled() {
  static std::vector<Ref<Camera>> cameras = [] {
    std::vector<Ref<Camera>> made;
    made.reserve(16);
    return made;
  }();
  return cameras;
}

float TanHalfFov(float fieldOfView) { return std::tan(glm::radians(fieldOfView) * 0.5f); }

}  // namespace

int Camera::pixelWidth() const { return Screen::Of(engine()).width(); }
int Camera::pixelHeight() const { return Screen::Of(engine()).height(); }
float Camera::aspect() const { return Screen::Of(engine()).aspect(); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 view = glm::inverse(transform().rotation()) * (world - transform().position());
  const float tanHalf = TanHalfFov(fieldOfView);
  // A point in the camera's own plane has no screen position; a tiny depth keeps the result
  // finite (far off screen) instead of infinite or NaN.
  float depth = view.z;
  if (std::abs(depth) < 1e-7f) depth = depth < 0 ? -1e-7f : 1e-7f;
  const float ndcX = view.x / (depth * tanHalf * aspect());
  const float ndcY = view.y / (depth * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const float tanHalf = TanHalfFov(fieldOfView);
  const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  const glm::vec3 view{ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
  return transform().position() + transform().rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& point) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({point.x, point.y, nearClipPlane});
  ray.direction = glm::normalize(ray.origin - transform().position());
  return ray;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Scale is left out: a scaled camera object must not squeeze what it sees.
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Camera* Camera::main() {
  for (const Ref<Camera>& ref : Enabled()) {
    Camera* camera = ref.Get();
    if (camera != nullptr && camera->isActiveAndEnabled() &&
        camera->gameObject().CompareTag(kMainCameraTag)) {
      return camera;
    }
  }
  return nullptr;
}

void Camera::OnEnable() {
  std::erase_if(Enabled(), [](const Ref<Camera>& ref) { return !ref; });
  Enabled().push_back(this);
}

void Camera::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Camera>& ref) { return !ref || ref.Get() == this; });
}

}  // namespace sf
