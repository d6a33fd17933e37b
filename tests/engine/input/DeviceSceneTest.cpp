// A small board scene played headless on every device profile through scripted input: a button
// kept inside the safe area by anchors, and a piece dragged across the board in 3D.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/PhysicsPointerTargets.h"
#include "engine/input/PointerEventSystem.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/services/DeviceProfile.h"
#include "engine/services/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

// Sits on the Buy button. The script taps twice, once on the button and once just outside, so a
// count of 1 shows that the hit arrived and the miss did not.
class CountClicks : public Component, public IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// Follows the finger over the board, lifted to height 1, and sets down where it was released.
class BoardDrag : public Component, public IBeginDragHandler, public IDragHandler,
                  public IEndDragHandler {
 public:
  // The piece is centred under the finger from the first event on; the distance between its centre
  // and the grabbed point is not kept.
  void OnBeginDrag(const PointerEventData& d) override { Follow(d); }
  void OnDrag(const PointerEventData& d) override { Follow(d); }
  void OnEndDrag(const PointerEventData& d) override {
    // Takes in the release position first, then drops straight down: x and z stay as they were at
    // height 1. Following the ray down to height 0 instead would land farther along it, at another
    // x and z.
    Follow(d);
    glm::vec3 p = transform().position();
    transform().SetPosition({p.x, 0, p.z});
  }

 private:
  void Follow(const PointerEventData& d) {
    const Ray ray = Camera::main()->ScreenPointToRay(d.position);
    // Solves origin.y + t * direction.y = 1 for t. A ray from height 9 with direction.y -0.8 gives
    // t = -8 / -0.8 = 10. The ray must not be level, as direction.y is the divisor.
    const float t = (1.0f - ray.origin.y) / ray.direction.y;
    transform().SetPosition(ray.GetPoint(t));
  }
};

RectTransform* AddRect(Engine& engine, const char* name, Transform& parent) {
  return engine.CreateObject(name, &parent)->AddComponent<RectTransform>();
}

// Runs as the scene's builder. Screen has to be among the engine's systems by then, since the
// scaler and the safe area are worked out from it here, once per load.
void BuildBoard(Engine& engine) {
  SceneObject* cameraObject = engine.CreateObject("Main Camera");
  // The tag marks this camera as the one Camera::main() finds, which both dragging and the test
  // rely on.
  cameraObject->tag = std::string(Camera::kMainCameraTag);
  cameraObject->transform().SetPosition({0, 9, -6});
  // Pitched down by 55 degrees from (0, 9, -6), the view's centre line meets the ground after
  // about 11 units, near z = 0.3, so the piece at the origin is close to the middle.
  cameraObject->transform().SetEulerAngles({55, 0, 0});
  cameraObject->AddComponent<Camera>();

  SceneObject* canvasObject = engine.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  // The game's portrait rule: match the height once the screen is wider than 0.5 (in tenths).
  const Screen& screen = Screen::Of(engine);
  // Rounding down to tenths comes before the comparison: an aspect of 0.5625 becomes 0.5 and
  // matches the width, 0.75 becomes 0.7 and matches the height.
  scaler->matchWidthOrHeight = std::floor(screen.aspect() * 10) / 10 > 0.5f ? 1.0f : 0.0f;

  RectTransform* safe = AddRect(engine, "pan_safeArea", canvasObject->transform());
  const glm::vec2 size(screen.width(), screen.height());
  // Anchors are fractions of the parent, so the pixel bounds are divided by the screen size: a
  // safe area that begins 100 pixels up a 2000 pixel screen gives 0.05. With offsets of zero the
  // rect covers that area at any canvas scale.
  safe->anchorMin = screen.safeArea().min() / size;
  safe->anchorMax = screen.safeArea().max() / size;
  safe->offsetMin = safe->offsetMax = {0, 0};

  RectTransform* buy = AddRect(engine, "Buy", safe->transform());
  // Both anchors share one point, the bottom centre of the safe area, so the offsets alone set the
  // size: 300 units wide, and 120 high from 40 to 160.
  buy->anchorMin = buy->anchorMax = {0.5f, 0};
  buy->offsetMin = {-150, 40};
  buy->offsetMax = {150, 160};
  buy->AddComponent<Image>();
  buy->AddComponent<CountClicks>();

  SceneObject* piece = engine.CreateObject("Piece");
  // The layer has to be among the pointers' targetLayers, which the test fills from
  // PhysicsPointerTargets.
  piece->layer = Layers::NameToLayer(PhysicsPointerTargets::kLayerName);
  piece->AddComponent<SphereCollider>();
  piece->AddComponent<BoardDrag>();
}

TEST(DeviceScene, TheBoardIsTouchedDraggedAndLaidOutOnEveryDevice) {
  for (const DeviceProfile& profile : DeviceProfile::All()) {
    // Adds the profile's name to each failure, since all devices run the same checks.
    SCOPED_TRACE(std::string(profile.name));
    // Declared first in the loop body, so each device has a new engine and that engine is
    // destroyed after the systems below.
    EngineFixture fixture;
    Engine& engine = fixture.engine;
    Screen screen;
    screen.ApplyProfile(profile);
    PhysicsWorld world;
    Input input{engine};
    PointerEventSystem pointers{engine};
    PhysicsPointerTargets targets{world};
    pointers.SetTargetFinder(&targets);
    pointers.targetLayers = PhysicsPointerTargets::TargetLayers();
    ScriptedInput script;
    input.AddSource(script);
    const std::initializer_list<EngineSystem*> systems{&screen, &world, &input, &pointers};
    for (EngineSystem* system : systems) engine.AddSystem(*system);
    engine.scenes.Register(0, "Board", [&engine](Scene&) { BuildBoard(engine); });
    engine.scenes.LoadScene(0);
    fixture.Frames(2);  // loaded at the end of the first frame, laid out in the second

    Scene& scene = engine.scenes.activeScene();
    SceneObject* buy = scene.Find("Canvas/pan_safeArea/Buy");
    ASSERT_NE(buy, nullptr);
    glm::vec3 corners[4];
    buy->GetComponent<RectTransform>()->GetWorldCorners(corners);
    const Rect safe = screen.safeArea();
    // Converts canvas units to screen pixels, so the layout checks hold at any resolution.
    const float factor = scene.Find("Canvas")->GetComponent<Canvas>()->scaleFactor();
    EXPECT_NEAR(corners[0].y, safe.y + 40 * factor, 1e-2f) << "40 units above the safe area";
    EXPECT_NEAR(corners[2].y - corners[0].y, 120 * factor, 1e-2f);
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, safe.center().x, 1e-2f);

    // Two frames have already run, so the script's events are timed from the current frame number
    // and not from 0.
    const uint64_t now = engine.time.frameCount();
    const glm::vec2 button = (glm::vec2(corners[0]) + glm::vec2(corners[2])) / 2.0f;
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 piece(camera->WorldToScreenPoint({0, 0, 0}));
    // Where the lifted piece (height 1) must be released to set down on (1.5, 0, 1.5).
    const glm::vec2 target(camera->WorldToScreenPoint({1.5f, 1, 1.5f}));
    // The second tap lies 5 pixels beyond the top right corner on both axes, just outside the
    // button.
    script.Tap(now, button).Tap(now + 2, glm::vec2(corners[2]) + glm::vec2(5, 5));
    script.Drag(now + 4, piece, target, 6);
    fixture.Frames(12);

    EXPECT_EQ(buy->GetComponent<CountClicks>()->clicks, 1) << "a tap beside it does not count";
    const glm::vec3 placed = scene.Find("Piece")->transform().position();
    EXPECT_NEAR(placed.x, 1.5f, 1e-3f);
    // Height is set to exactly 0 on release, hence the tight tolerance; x and z went through
    // projection to the screen and back and get 1e-3.
    EXPECT_NEAR(placed.y, 0.0f, 1e-6f);
    EXPECT_NEAR(placed.z, 1.5f, 1e-3f);

    // Scene objects go while the systems are still registered. The systems are then removed
    // because they are locals that die before the engine, which must not be left with references
    // to them.
    engine.scenes.UnloadAll();
    for (EngineSystem* system : systems) engine.RemoveSystem(*system);
  }
}

}  // namespace
}  // namespace sf::test
