#pragma once

#include <array>
#include <cstdint>

#include "engine/core/EngineSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"

namespace sf {

class Engine;
class PointerTargetFinder;

// Step 4 of the frame: turns each pointer's press, movement and release into events for the
// objects under it.
//
// Interface elements: a press goes to the topmost element under the pointer whose Graphic
// catches pointer input (Canvas::RaycastAll); from that element's object up through its parents,
// the first object with an IPointerDownHandler gets OnPointerDown, and likewise the first with
// an IPointerUpHandler and the first with an IPointerClickHandler are remembered. The release goes
// to that up handler wherever the pointer is then; the click only when the release point's
// element leads to the same click handler. An element that catches the pointer hides what lies
// behind it, handlers or not.
//
// 3D objects: a press that no element caught casts a ray from the main camera through the
// pointer onto `targetLayers`; the first object hit, or its nearest parent, with a drag handler
// becomes the pointer's drag candidate. Once the pointer has moved `dragThreshold` pixels from
// where it went down, the candidate gets OnBeginDrag and, in the same frame, OnDrag; after that,
// OnDrag every frame the pointer moved. On release: first OnDrop to the nearest object with an
// IDropHandler at the release point, looking past the dragged object and its children (they
// usually lie under the finger), then OnEndDrag to the dragged object. A pointer that never crossed the threshold gets no drag events at all.
//
// Each pointer has its own press and drag, so two fingers drag two objects. Pointers are handled
// one after another in slot order, each completely (press, drag, release) before the next. All
// components of the receiving object that implement the interface are called, in component
// order; disabled components and inactive objects receive nothing, and an object destroyed
// during the drag silently stops receiving.
class PointerEventSystem : public EngineSystem {
 public:
  explicit PointerEventSystem(Engine& engine);

  // Layers the pointer ray can hit (bit n: layer n). The game keeps a layer for pointer targets
  // only, so colliders that make pieces touchable do not block its own ray casts.
  uint32_t targetLayers = 0xFFFFFFFFu;
  float dragThreshold = 10.0f;

  void SetTargetFinder(PointerTargetFinder* finder) { _finder = finder; }
  // The event data of a pointer being tracked (pressed, dragging), or nullptr.
  const PointerEventData* Find(int pointerId) const;
  // Whether the pointer is dragging an object now.
  bool IsDragging(int pointerId) const;

  void DeliverPointerEvents() override;
  // Step 8, before any front end draws: the interface is laid out again, so the next frame
  // starts from the layout of what this frame's updates made (an element just shown stands in
  // its place, a moved one is folded into its anchors) whether or not a window draws it. The
  // renderer's own layout pass then changes nothing, and a run plays the same game headless and
  // in the window.
  void Draw() override;

 private:
  struct Track {
    bool active = false;
    PointerEventData data;
    Ref<SceneObject> upTarget;
    Ref<SceneObject> clickTarget;
    Ref<SceneObject> dragCandidate;
    bool dragging = false;
  };

  void Press(const PointerState& pointer, Track& track);
  void Move(const PointerState& pointer, Track& track);
  void Release(const PointerState& pointer, Track& track);
  // The object under the pointer on the target layers, or nullptr; the ray passes through
  // `passThrough` and its children.
  SceneObject* Hit3D(const glm::vec2& position, glm::vec3& point,
                     const SceneObject* passThrough = nullptr) const;

  Engine& _engine;
  PointerTargetFinder* _finder = nullptr;
  std::array<Track, Input::kMaxPointers> _tracks{};
};

}  // namespace sf
