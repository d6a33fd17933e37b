#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraRay.h"
#include "engine/services/ScreenRect.h"

namespace sf {

class Camera;
class Graphic;

enum class RenderMode {
  // Drawn over everything, in screen pixels.
  ScreenSpaceOverlay,
  // Laid out and hit exactly like an overlay; the front end draws it on a plane planeDistance in
  // front of worldCamera, filling its view, so nearer scene objects cover it. Without a
  // worldCamera it is drawn as an overlay.
  ScreenSpaceCamera,
  // A flat panel in the world; the pointer reaches it through worldCamera (else the main camera).
  WorldSpace,
};

// The root of an interface tree. Its object carries a RectTransform; every element below it with a
// RectTransform is laid out in its parent's rectangle, and every Graphic below it is drawn in
// hierarchy order.
//
// On the screen (both screen-space modes) the canvas covers the whole screen: its rectangle is the
// screen's size divided by the scale factor (from a CanvasScaler on the same object, else 1), its
// Transform sits at the screen's centre with that factor as its scale. World positions of its
// elements are therefore screen pixels from the bottom-left corner. In the world the canvas's
// Transform is its own and its size is its RectTransform's sizeDelta.
//
// Canvases lie over each other by render mode (overlays on top), then sortingOrder (higher on
// top), then the order they were enabled (later on top).
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  // ScreenSpaceCamera only: world units from worldCamera to the canvas's plane (kept between
  // the camera's near and far planes when drawn).
  float planeDistance = 100.0f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit from the last layout (1 in the world).
  float scaleFactor() const { return _scaleFactor; }
  // False for a canvas below another: it is laid out as part of the outer one.
  bool isRootCanvas() const;

  // Lays out this canvas's tree and gathers what it draws. The pointer event system calls this
  // for every canvas before it looks for elements; the front end does before drawing.
  void UpdateLayout();
  // Elements drawn, back to front, from the last layout.
  const std::vector<Ref<Graphic>>& graphics() const { return _graphics; }
  // The topmost element of this canvas at the screen point that catches the pointer.
  Graphic* Raycast(const glm::vec2& screenPoint) const;

  // Every enabled root canvas, bottom to top.
  static void GetCanvases(std::vector<Canvas*>& out);
  static void LayoutAll();
  // The topmost catching element at the screen point over all canvases; nullptr when none.
  static Graphic* RaycastAll(const glm::vec2& screenPoint);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void LayoutChildren(const Transform& parent, const Rect& parentRect);
  bool ScreenRay(const glm::vec2& screenPoint, Ray& ray) const;

  std::vector<Ref<Graphic>> _graphics;
  float _scaleFactor = 1.0f;
  uint64_t _enableOrder = 0;
};

}  // namespace sf
