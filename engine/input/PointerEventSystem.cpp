#include "engine/input/PointerEventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerTargetFinder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace sf {

namespace {

template <class Handler>
bool HasHandler(const SceneObject& object) {
  for (const auto& component : object.components()) {
    auto* handler = ComponentCast<Handler>(component.get());
    if (handler != nullptr && component->isActiveAndEnabled()) return true;
  }
  return false;
}

// The object itself or its nearest parent with a live handler of this kind.
template <class Handler>
SceneObject* FindHandlerObject(SceneObject* from) {
  for (Transform* node = from ? &from->transform() : nullptr; node != nullptr;
       node = node->parent()) {
    SceneObject& object = node->gameObject();
    if (object.activeInHierarchy() && HasHandler<Handler>(object)) return &object;
  }
  return nullptr;
}

// Calls every live handler on the object. By index, with the count taken first: a handler may
// add components to its own object, and those wait for the next event.
template <class Handler, class Method>
void Send(const Ref<SceneObject>& target, Method method, const PointerEventData& data) {
  SceneObject* object = target.Get();
  if (object == nullptr || !object->activeInHierarchy()) return;
  const size_t count = object->components().size();
  for (size_t i = 0; i < count && i < object->components().size(); ++i) {
    Component* component = object->components()[i].get();
    auto* handler = ComponentCast<Handler>(component);
    if (handler != nullptr && component->isActiveAndEnabled()) (handler->*method)(data);
  }
}

SceneObject* ElementAt(const glm::vec2& position) {
  Graphic* graphic = Canvas::RaycastAll(position);
  return graphic != nullptr ? &graphic->gameObject() : nullptr;
}

}  // namespace

PointerEventSystem::PointerEventSystem(Engine& engine) : _engine(engine) {}

const PointerEventData* PointerEventSystem::Find(int pointerId) const {
  for (const Track& track : _tracks) {
    if (track.active && track.data.pointerId == pointerId) return &track.data;
  }
  return nullptr;
}

bool PointerEventSystem::IsDragging(int pointerId) const {
  for (const Track& track : _tracks) {
    if (track.active && track.data.pointerId == pointerId) return track.dragging;
  }
  return false;
}

void PointerEventSystem::DeliverPointerEvents() {
  const Input* input = _engine.FindSystem<Input>();
  if (input == nullptr) return;
  Canvas::LayoutAll();
  const std::span<const PointerState> pointers = input->pointers();
  for (size_t i = 0; i < pointers.size(); ++i) {
    const PointerState& pointer = pointers[i];
    Track& track = _tracks[i];
    if (!pointer.inUse) {
      track = Track{};
      continue;
    }
    if (pointer.pressed && track.active) {
      // Lifted and put down again within one frame (a quick double tap): the earlier press
      // still gets its release, click or drop before the new one starts.
      track.data.position = pointer.position;
      Release(pointer, track);
    }
    if (pointer.pressed) Press(pointer, track);
    if (!track.active) continue;
    track.data.position = pointer.position;
    track.data.delta = pointer.position - pointer.previousPosition;
    Move(pointer, track);
    // Still held after a release this frame: the release belonged to the press ended above.
    if (pointer.released && !pointer.held) Release(pointer, track);
  }
}

void PointerEventSystem::Draw() {
  if (_engine.FindSystem<Input>() == nullptr) return;  // as step 4: no input, no interface
  Canvas::LayoutAll();
}

void PointerEventSystem::Press(const PointerState& pointer, Track& track) {
  track = Track{};
  track.active = true;
  PointerEventData& data = track.data;
  data.pointerId = pointer.id;
  data.primary = pointer.primary;
  data.position = data.pressPosition = pointer.pressPosition;
  if (SceneObject* element = ElementAt(pointer.pressPosition)) {
    Ref<SceneObject> down = FindHandlerObject<IPointerDownHandler>(element);
    track.upTarget = FindHandlerObject<IPointerUpHandler>(element);
    track.clickTarget = FindHandlerObject<IPointerClickHandler>(element);
    data.pointerPress = down ? down : track.clickTarget ? track.clickTarget : track.upTarget;
    Send<IPointerDownHandler>(down, &IPointerDownHandler::OnPointerDown, data);
    return;  // the element hides whatever 3D object lies behind it
  }
  glm::vec3 point;
  if (SceneObject* hit = Hit3D(pointer.pressPosition, point)) {
    SceneObject* candidate = FindHandlerObject<IBeginDragHandler>(hit);
    if (candidate == nullptr) candidate = FindHandlerObject<IDragHandler>(hit);
    if (candidate == nullptr) candidate = FindHandlerObject<IEndDragHandler>(hit);
    track.dragCandidate = candidate;
    data.pointerCurrent = hit;
    data.worldPosition = point;
  }
}

void PointerEventSystem::Move(const PointerState& pointer, Track& track) {
  PointerEventData& data = track.data;
  const bool beginning = !track.dragging;
  if (beginning) {
    if (!track.dragCandidate) return;
    if (glm::distance(pointer.position, pointer.pressPosition) < dragThreshold) return;
    track.dragging = true;
    data.pointerDrag = track.dragCandidate;
  } else if (pointer.position == pointer.previousPosition) {
    return;
  }
  glm::vec3 point;
  data.pointerCurrent = Hit3D(pointer.position, point);
  data.worldPosition = point;
  if (beginning) Send<IBeginDragHandler>(data.pointerDrag, &IBeginDragHandler::OnBeginDrag, data);
  Send<IDragHandler>(data.pointerDrag, &IDragHandler::OnDrag, data);
}

void PointerEventSystem::Release(const PointerState& pointer, Track& track) {
  PointerEventData& data = track.data;
  if (track.upTarget || track.clickTarget) {
    Send<IPointerUpHandler>(track.upTarget, &IPointerUpHandler::OnPointerUp, data);
    if (track.clickTarget &&
        FindHandlerObject<IPointerClickHandler>(ElementAt(pointer.position)) ==
            track.clickTarget.Get()) {
      Send<IPointerClickHandler>(track.clickTarget, &IPointerClickHandler::OnPointerClick, data);
    }
  }
  if (track.dragging) {
    glm::vec3 point;
    SceneObject* under = Hit3D(pointer.position, point, data.pointerDrag.Get());
    data.pointerCurrent = under;
    data.worldPosition = point;
    Send<IDropHandler>(FindHandlerObject<IDropHandler>(under), &IDropHandler::OnDrop, data);
    Send<IEndDragHandler>(data.pointerDrag, &IEndDragHandler::OnEndDrag, data);
  }
  track = Track{};
}

SceneObject* PointerEventSystem::Hit3D(const glm::vec2& position, glm::vec3& point,
                                       const SceneObject* passThrough) const {
  point = glm::vec3(0);
  if (_finder == nullptr) return nullptr;
  // The ray takes the main camera of the moment, so it follows a camera moved this frame.
  const Camera* camera = Camera::main();
  if (camera == nullptr) return nullptr;
  Ray ray = camera->ScreenPointToRay(position);
  // The dragged object usually lies right under the finger; a drop is meant for what is behind
  // it, so the ray goes on past it (a few times: it may be hit on the way in and out).
  for (int attempt = 0; attempt < 8; ++attempt) {
    PointerHit hit;
    if (!_finder->FindTarget(ray, targetLayers, hit) || hit.object == nullptr) return nullptr;
    const bool ownPart = passThrough != nullptr &&
                         (hit.object == passThrough ||
                          hit.object->transform().IsChildOf(passThrough->transform()));
    if (!ownPart) {
      point = hit.point;
      return hit.object;
    }
    ray.origin = hit.point + ray.direction * 1e-3f;
  }
  return nullptr;
}

}  // namespace sf
