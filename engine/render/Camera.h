#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/CameraRay.h"

namespace sf {

// Extra textures a camera renders besides its image (flags, combined with |).
enum DepthTextureMode : uint8_t {
  kDepthTextureNone = 0,
  kDepthTexture = 1,
  kDepthNormalsTexture = 2,
  kMotionVectorsTexture = 4,
};

// A perspective camera looking along its transform's +z. It always covers the whole screen, so
// its aspect is the screen's width over its height. Screen points are pixels from the
// bottom-left corner; their z is the depth in world units along the camera's forward axis.
class Camera : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  uint8_t depthTextureMode = kDepthTextureNone;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // The ray from the near plane through a screen point, away from the camera.
  Ray ScreenPointToRay(const glm::vec2& point) const;
  // x, y: the screen point; z: depth in front of the camera (negative behind it, where x and y
  // come out mirrored, so callers that care check z first).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The inverse: a screen point at a depth back to the world.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

  // For the front end: world to view (left-handed, +z forward) and view to clip space.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  // The first enabled camera, in the order they were enabled, on an object tagged "MainCamera";
  // nullptr when there is none.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sf
