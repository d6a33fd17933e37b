#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventSystem.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerTargetFinder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/services/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

// Writes every pointer event to the journal as "<object>.<event>#<pointer>"; while dragged it
// can follow the pointer at a fixed depth in front of the camera, the way a lifted piece does.
class Touchable : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IDropHandler {
 public:
  float followDepth = 0;  // 0: stays put
  std::string dropFrom;

  void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
  void OnDrag(const PointerEventData& d) override {
    Note("drag", d);
    if (followDepth > 0) {
      transform().SetPosition(Camera::main()->ScreenToWorldPoint({d.position, followDepth}));
    }
  }
  void OnEndDrag(const PointerEventData& d) override { Note("end", d); }
  void OnDrop(const PointerEventData& d) override {
    Note("drop", d);
    dropFrom = d.pointerDrag ? d.pointerDrag->name : "?";
  }

 private:
  void Note(const char* event, const PointerEventData& d) {
    Journal().push_back(gameObject().name + "." + event + "#" + std::to_string(d.pointerId));
  }
};

// Spheres around objects' positions: the first one the ray meets, on the mask's layers.
class SphereTargets : public PointerTargetFinder {
 public:
  struct Target {
    SceneObject* object;
    float radius;
  };
  std::vector<Target> targets;

  bool FindTarget(const Ray& ray, uint32_t layerMask, PointerHit& hit) override {
    bool found = false;
    for (const Target& target : targets) {
      if (!target.object->activeInHierarchy()) continue;
      if ((layerMask & (1u << target.object->layer)) == 0) continue;
      const glm::vec3 to = ray.origin - target.object->transform().position();
      const float b = glm::dot(to, ray.direction);
      const float c = glm::dot(to, to) - target.radius * target.radius;
      const float disc = b * b - c;
      if (disc < 0) continue;
      float t = -b - std::sqrt(disc);
      if (t < 0) t = -b + std::sqrt(disc);
      if (t < 0 || (found && t >= hit.distance)) continue;
      hit = PointerHit{target.object, ray.GetPoint(t), t};
      found = true;
    }
    return found;
  }
};

class PointerFixture : public EngineFixture, public ::testing::Test {
 protected:
  PointerFixture() {
    engine.AddSystem(screen);
    engine.AddSystem(input);
    engine.AddSystem(pointers);
    input.AddSource(script);
    pointers.SetTargetFinder(&finder);
    SceneObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->tag = std::string(Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    canvas = engine.CreateObject("Canvas")->AddComponent<Canvas>();
  }
  ~PointerFixture() override {
    engine.RemoveSystem(pointers);
    engine.RemoveSystem(input);
    engine.RemoveSystem(screen);
  }

  Touchable* Piece(const char* name, glm::vec3 position, int layer = 3) {
    SceneObject* object = engine.CreateObject(name);
    object->layer = layer;
    object->transform().SetPosition(position);
    finder.targets.push_back({object, 0.5f});
    return object->AddComponent<Touchable>();
  }
  // An image in screen pixels (the canvas has no scaler); with a handler unless told otherwise.
  Image* Panel(const char* name, glm::vec2 min, glm::vec2 max, Component* parent = nullptr,
               bool handler = true) {
    SceneObject* object =
        engine.CreateObject(name, &(parent ? parent->transform() : canvas->transform()));
    auto* rt = object->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->offsetMin = min;
    rt->offsetMax = max;
    if (handler) object->AddComponent<Touchable>();
    return object->AddComponent<Image>();
  }
  glm::vec2 ScreenOf(const Component& c) const {
    return glm::vec2(camera->WorldToScreenPoint(c.transform().position()));
  }
  std::vector<std::string> Run(int frames) {
    Journal().clear();
    Frames(frames);
    return Journal();
  }

  Screen screen;
  Input input{engine};
  PointerEventSystem pointers{engine};
  ScriptedInput script;
  SphereTargets finder;
  Camera* camera;
  Canvas* canvas;
};

using Events = std::vector<std::string>;

TEST_F(PointerFixture, PressReleaseAndClickReachTheTopmostCatchingElement) {
  Image* back = Panel("Back", {100, 100}, {500, 500});
  Image* front = Panel("Front", {300, 300}, {700, 700});
  Panel("Icon", {20, 20}, {60, 60}, front, false);  // no handler: its parent answers
  (void)back;

  script.Tap(0, {400, 400});
  EXPECT_EQ(Run(2), (Events{"Front.down#0", "Front.up#0", "Front.click#0"}));

  // Released over another element: the release still goes where the press went, no click.
  script.Down(2, {200, 200}).Move(3, {400, 400}).Up(4, {400, 400});
  EXPECT_EQ(Run(3), (Events{"Back.down#0", "Back.up#0"}));

  script.Tap(5, {330, 330});
  EXPECT_EQ(Run(2), (Events{"Front.down#0", "Front.up#0", "Front.click#0"}));

  // Moving off and back onto the same element before the release still clicks.
  script.Down(7, {400, 400}).Move(8, {900, 900}).Up(9, {410, 410});
  EXPECT_EQ(Run(3), (Events{"Front.down#0", "Front.up#0", "Front.click#0"}));

  front->catchesPointer = false;
  script.Tap(10, {400, 400});
  EXPECT_EQ(Run(2), (Events{"Back.down#0", "Back.up#0", "Back.click#0"}));
}

TEST_F(PointerFixture, LiftedAndPutDownAgainInOneFrameEndsTheFirstPressBeforeTheSecond) {
  Panel("Button", {100, 100}, {500, 500});
  script.Down(0, {300, 300}).Up(2, {300, 300}).Down(2, {300, 300}).Up(4, {300, 300});
  EXPECT_EQ(Run(5), (Events{"Button.down#0", "Button.up#0", "Button.click#0", "Button.down#0",
                            "Button.up#0", "Button.click#0"}));

  // A drag ends with its drop and end before the new press starts anything.
  Touchable* a = Piece("A", {0, 0, 0});
  Touchable* b = Piece("B", {2, 0, 0});
  const glm::vec2 from = ScreenOf(*a), to = ScreenOf(*b);
  const glm::vec2 away = to + glm::vec2(0, 50);
  script.Down(5, from).Move(6, to).Up(7, to).Down(7, to).Move(8, away).Up(9, away);
  EXPECT_EQ(Run(5), (Events{"A.begin#0", "A.drag#0", "B.drop#0", "A.end#0", "B.begin#0",
                            "B.drag#0", "B.end#0"}));
}

TEST_F(PointerFixture, ADraggedPieceFollowsThePointerAndIsDroppedOnThePieceBelow) {
  Touchable* a = Piece("A", {0, 0, 0});
  Touchable* b = Piece("B", {2, 0, 0});
  a->followDepth = 9;  // lifted towards the camera, so it lies between the finger and B
  const glm::vec2 from = ScreenOf(*a), to = ScreenOf(*b);
  script.Drag(0, from, to, 4);
  const Events events = Run(6);
  EXPECT_EQ(events, (Events{"A.begin#0", "A.drag#0", "A.drag#0", "A.drag#0", "A.drag#0",
                            "B.drop#0", "A.end#0"}));
  EXPECT_EQ(b->dropFrom, "A");
  const glm::vec3 end = camera->WorldToScreenPoint(a->transform().position());
  EXPECT_NEAR(end.x, to.x, 1e-2f);
  EXPECT_NEAR(end.y, to.y, 1e-2f);
  EXPECT_NEAR(end.z, 9, 1e-4f);
  EXPECT_FALSE(pointers.IsDragging(0));
}

TEST_F(PointerFixture, AnElementInFrontBlocksThePieceBehindIt) {
  Touchable* a = Piece("A", {0, 0, 0});
  const glm::vec2 at = ScreenOf(*a);
  Panel("Popup", at - glm::vec2(100), at + glm::vec2(100));
  script.Drag(0, at, at + glm::vec2(300, 0), 3);
  EXPECT_EQ(Run(5), (Events{"Popup.down#0", "Popup.up#0"}));
  EXPECT_EQ(camera->WorldToScreenPoint(a->transform().position()).x, at.x);
}

TEST_F(PointerFixture, TwoFingersDragTwoPiecesEachItsOwn) {
  Touchable* a = Piece("A", {-2, 0, 0});
  Touchable* b = Piece("B", {2, 0, 0});
  a->followDepth = b->followDepth = 10;
  const glm::vec2 fromA = ScreenOf(*a), fromB = ScreenOf(*b);
  const glm::vec2 toA = fromA + glm::vec2(0, 400), toB = fromB - glm::vec2(0, 400);
  script.Drag(0, fromA, toA, 2, 1).Drag(1, fromB, toB, 2, 2);
  const Events events = Run(5);
  // Pointers are handled one after the other within each frame.
  EXPECT_EQ(events, (Events{"A.begin#1", "A.drag#1", "A.drag#1", "B.begin#2", "B.drag#2",
                            "A.end#1", "B.drag#2", "B.end#2"}));
  EXPECT_NEAR(ScreenOf(*a).y, toA.y, 1e-2f);
  EXPECT_NEAR(ScreenOf(*b).y, toB.y, 1e-2f);
  EXPECT_NEAR(ScreenOf(*a).x, fromA.x, 1e-2f);
}

TEST_F(PointerFixture, ADragNeedsMovementALiveTargetAndATargetLayer) {
  Touchable* a = Piece("A", {0, 0, 0});
  Touchable* hidden = Piece("Hidden", {3, 0, 0}, 5);
  pointers.targetLayers = 1u << 3;
  // A tap, and a wiggle below the threshold, never start a drag.
  script.Tap(0, ScreenOf(*a)).Drag(2, ScreenOf(*a), ScreenOf(*a) + glm::vec2(6, 6), 2);
  EXPECT_EQ(Run(6), Events{});
  // Off the target layers nothing is hit.
  script.Drag(6, ScreenOf(*hidden), ScreenOf(*hidden) + glm::vec2(200, 0), 2);
  EXPECT_EQ(Run(4), Events{});
  // Destroyed during the drag: no more events and no end.
  script.Drag(10, ScreenOf(*a), ScreenOf(*a) + glm::vec2(200, 0), 4);
  EXPECT_EQ(Run(2), (Events{"A.begin#0", "A.drag#0"}));
  finder.targets.clear();
  engine.DestroyImmediate(&a->gameObject());
  EXPECT_EQ(Run(4), Events{});
}


// What the game's updates do to the interface (an element shown, one it moves itself) is laid
// out by the frame's end, headless as in the window: a renderer laying the canvases out again
// before drawing finds nothing to change. Were it left to the next frame's pointer step, a
// window would move elements that a headless run leaves for a frame, and the two would start
// the next frame apart (seen as replays that end in another world).
class InterfaceChanger : public Component {
 public:
  SceneObject* shown = nullptr;
  Transform* slid = nullptr;
  int frame = 0;
  void OnUpdate() override {
    ++frame;
    if (frame == 2) shown->SetActive(true);
    slid->SetLocalPosition(slid->localPosition() + glm::vec3(3.3f, -1.7f, 0));
  }
};

TEST_F(PointerFixture, AFrameEndsWithItsInterfaceLaidOutSoDrawingChangesNothing) {
  Image* shown = Panel("Shown", {100, 100}, {300, 200}, nullptr, false);
  Image* slid = Panel("Slid", {400, 400}, {500, 450}, nullptr, false);
  shown->gameObject().SetActive(false);
  auto* changer = engine.CreateObject("Changer")->AddComponent<InterfaceChanger>();
  changer->shown = &shown->gameObject();
  changer->slid = &slid->transform();
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Frames(1);
    const glm::vec3 shownAt = shown->transform().position();
    const glm::vec3 slidAt = slid->transform().position();
    Canvas::LayoutAll();  // what a window's renderer does before it draws
    EXPECT_EQ(shown->transform().position(), shownAt);
    EXPECT_EQ(slid->transform().position(), slidAt);
  }
  // Shown in its place, and the slid element's moves kept in its anchors.
  EXPECT_EQ(glm::vec2(shown->transform().position()), glm::vec2(200, 150));
  EXPECT_NEAR(slid->transform().position().x, 450 + 4 * 3.3f, 1e-3f);
  EXPECT_NEAR(slid->rectTransform()->anchoredPosition().x, 450 + 4 * 3.3f, 1e-3f);
}

}  // namespace
}  // namespace sf::test
