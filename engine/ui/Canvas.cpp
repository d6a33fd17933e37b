/*
 * Lays out interface trees and finds the element under the pointer. Enabled canvases sit in one
 * process-wide list; UpdateLayout walks a root canvas's tree, computes rectangles and gathers
 * graphics back to front, and Raycast walks those graphics from the end, so the element drawn last
 * is hit first. Hit tests use the last layout, so LayoutAll or UpdateLayout must run first, or new
 * elements are not found.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/services/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sf {

namespace {

std::vector<Ref<Canvas>>& Enabled() {
  static std::vector<Ref<Canvas>> canvases = [] {
    std::vector<Ref<Canvas>> made;
    made.reserve(32);
    return made;
  }();
  return canvases;
}

uint64_t nextEnableOrder = 0;

// Camera and world canvases share rank 0, so sortingOrder alone decides between them before enable
// order does.
int ModeRank(RenderMode mode) { return mode == RenderMode::ScreenSpaceOverlay ? 1 : 0; }

// Where a ray meets an element's plane (its local z = 0), in its local units.
bool HitLocal(const Transform& element, const Ray& ray, glm::vec2& local) {
  // The w of 1 applies the element's translation to the origin; the 0 keeps it off the direction.
  const glm::mat4 toLocal = element.worldToLocalMatrix();
  const glm::vec3 origin = toLocal * glm::vec4(ray.origin, 1.0f);
  const glm::vec3 direction = toLocal * glm::vec4(ray.direction, 0.0f);
  if (std::abs(direction.z) < 1e-8f) return false;  // seen edge-on
  // Solves origin.z + t * direction.z = 0: an origin z of -10 and a direction z of 2 give t = 5.
  const float t = -origin.z / direction.z;
  if (t < 0.0f) return false;  // behind the ray
  local = glm::vec2(origin + direction * t);
  return true;
}

}  // namespace

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::OnCreate() {
  _graphics.reserve(64);
  if (GetComponent<RectTransform>() == nullptr) AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  std::erase_if(Enabled(), [](const Ref<Canvas>& ref) { return !ref; });
  // A canvas switched off and on again gets a new, higher number and so rises above others with
  // equal rank and sortingOrder.
  _enableOrder = ++nextEnableOrder;
  Enabled().push_back(this);
}

void Canvas::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Canvas>& ref) { return !ref || ref.Get() == this; });
}

void Canvas::UpdateLayout() {
  // Emptied before the early return, so a canvas without a rectangle draws and catches nothing.
  _graphics.clear();
  RectTransform* own = GetComponent<RectTransform>();
  if (own == nullptr) return;
  if (renderMode == RenderMode::WorldSpace) {
    _scaleFactor = 1.0f;
    own->LayoutFree();
  } else {
    const Screen& screen = Screen::Of(engine());
    const glm::vec2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    _scaleFactor = scaler != nullptr ? scaler->ScaleFactorFor(size) : 1.0f;
    own->anchorMin = own->anchorMax = own->pivot = {0.5f, 0.5f};
    // The offsets are in canvas units and the Transform's scale below turns them back into pixels:
    // 1440 x 2560 at factor 2 gives -360..360 by -640..640, a 720 x 1280 rectangle.
    own->offsetMin = -size / (2.0f * _scaleFactor);
    own->offsetMax = size / (2.0f * _scaleFactor);
    own->LayoutFree();
    Transform& t = transform();
    const glm::vec3 center{size.x * 0.5f, size.y * 0.5f, 0.0f};
    if (t.position() != center) t.SetPosition(center);
    if (t.rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 scale{_scaleFactor};
    if (t.localScale() != scale) t.SetLocalScale(scale);
  }
  // The canvas's own graphic goes in first, which puts it behind its children.
  if (Graphic* graphic = GetComponent<Graphic>(); graphic && graphic->isActiveAndEnabled()) {
    _graphics.push_back(graphic);
  }
  LayoutChildren(transform(), own->rect());
}

// Depth first, parent before children: a child's rectangle is computed from its parent's, and a
// later sibling is drawn over an earlier one. An inactive object drops its whole subtree.
void Canvas::LayoutChildren(const Transform& parent, const Rect& parentRect) {
  for (Transform* child : parent.children()) {
    SceneObject& object = child->gameObject();
    if (!object.activeInHierarchy()) continue;
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr) continue;  // not an interface element: nothing below it is laid out
    rt->Layout(parentRect);
    for (const auto& component : object.components()) {
      if (!component->isActiveAndEnabled()) continue;
      auto* graphic = ComponentCast<Graphic>(component.get());
      if (graphic == nullptr) continue;
      _graphics.push_back(graphic);
      // Best fit depends on the rectangle just computed.
      if (auto* text = ComponentCast<Text>(component.get())) text->Layout();
    }
    LayoutChildren(*child, rt->rect());
  }
}

bool Canvas::ScreenRay(const glm::vec2& screenPoint, Ray& ray) const {
  if (renderMode != RenderMode::WorldSpace) {
    // Screen pixels are world x and y of the canvas, so the ray looks straight along +z.
    ray.origin = {screenPoint.x, screenPoint.y, -1e6f};
    ray.direction = {0, 0, 1};
    return true;
  }
  const Camera* camera = worldCamera ? worldCamera.Get() : Camera::main();
  if (camera == nullptr) return false;
  ray = camera->ScreenPointToRay(screenPoint);
  return true;
}

Graphic* Canvas::Raycast(const glm::vec2& screenPoint) const {
  Ray ray;
  if (!ScreenRay(screenPoint, ray)) return nullptr;
  for (auto it = _graphics.rbegin(); it != _graphics.rend(); ++it) {
    Graphic* graphic = it->Get();
    // The list dates from the last layout, so an element may have been destroyed or disabled
    // since.
    if (graphic == nullptr || !graphic->catchesPointer || !graphic->isActiveAndEnabled()) continue;
    const RectTransform* rt = graphic->rectTransform();
    glm::vec2 local;
    if (rt != nullptr && HitLocal(graphic->transform(), ray, local) && rt->rect().Contains(local)) {
      return graphic;
    }
  }
  return nullptr;
}

// Appends to out and then sorts all of it, so callers clear it first. Enable numbers are unique,
// which leaves no ties for the unstable sort.
void Canvas::GetCanvases(std::vector<Canvas*>& out) {
  for (const Ref<Canvas>& ref : Enabled()) {
    Canvas* canvas = ref.Get();
    if (canvas != nullptr && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
      out.push_back(canvas);
    }
  }
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const int rankA = ModeRank(a->renderMode), rankB = ModeRank(b->renderMode);
    if (rankA != rankB) return rankA < rankB;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->_enableOrder < b->_enableOrder;
  });
}

void Canvas::LayoutAll() {
  // Runs over the live list, which OnEnable and OnDisable modify, so laying out must not enable or
  // disable a canvas.
  for (const Ref<Canvas>& ref : Enabled()) {
    Canvas* canvas = ref.Get();
    if (canvas != nullptr && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
      canvas->UpdateLayout();
    }
  }
}

Graphic* Canvas::RaycastAll(const glm::vec2& screenPoint) {
  // A fixed buffer: this runs every frame a pointer moves and must not allocate.
  static std::vector<Canvas*> ordered = [] {
    std::vector<Canvas*> made;
    made.reserve(32);
    return made;
  }();
  ordered.clear();
  GetCanvases(ordered);
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
    if (Graphic* hit = (*it)->Raycast(screenPoint)) return hit;
  }
  return nullptr;
}

}  // namespace sf
