/*
 * Checks the path from a screen profile to placed, clickable and drawn UI elements. A profile sets
 * the screen size, the scaler turns it into a factor, and layout uses that factor to turn anchors
 * and offsets in canvas units into world corners in screen pixels. Raycasts and drawn rectangles
 * are then tested on the result. A change to the screen, the scaler or an element is followed by
 * UpdateLayout or LayoutAll before positions or hits are checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

// The screen is a member here while the engine comes from the base class, so the engine outlives
// it. Removing the system in the destructor body takes the screen out of the engine before the
// member is destroyed.
class CanvasFixture : public EngineFixture, public ::testing::Test {
 protected:
  CanvasFixture() { engine.AddSystem(screen); }
  ~CanvasFixture() override { engine.RemoveSystem(screen); }

  // A negative match leaves the scaler out, and the canvas then works at factor 1. Any other value
  // scales with the screen size and is passed on unclamped, so tests can try values beyond 1.
  Canvas* MakeCanvas(const char* name, float match = -1) {
    SceneObject* object = engine.CreateObject(name);
    Canvas* canvas = object->AddComponent<Canvas>();
    if (match >= 0) {
      auto* scaler = object->AddComponent<CanvasScaler>();
      scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
      scaler->matchWidthOrHeight = match;
    }
    return canvas;
  }
  // An element under parent: anchors, then offsets from them.
  static RectTransform* Element(Engine& engine, Component& parent, const char* name,
                                glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
                                glm::vec2 offsetMax) {
    SceneObject* object = engine.CreateObject(name, &parent.transform());
    auto* rt = object->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->offsetMin = offsetMin;
    rt->offsetMax = offsetMax;
    return rt;
  }
  // Both anchors sit at the parent's lower left corner, so min and max are simply the element's
  // corners measured from there in canvas units.
  Image* ImageAt(Component& parent, const char* name, glm::vec2 min, glm::vec2 max) {
    return Element(engine, parent, name, {0, 0}, {0, 0}, min, max)
        ->AddComponent<Image>();
  }

  Screen screen;
};

// Corner 0 is the lower left and corner 2 the upper right, in screen pixels. The tolerance is a
// hundredth of a pixel, to absorb float rounding in the scaling.
void ExpectCorners(const RectTransform& rt, glm::vec2 min, glm::vec2 max) {
  glm::vec3 corners[4];
  rt.GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, min.x, 1e-2f);
  EXPECT_NEAR(corners[0].y, min.y, 1e-2f);
  EXPECT_NEAR(corners[2].x, max.x, 1e-2f);
  EXPECT_NEAR(corners[2].y, max.y, 1e-2f);
}

TEST_F(CanvasFixture, TheScalerMatchesWidthOrHeightOnTheGamesScreens) {
  struct Case {
    const char* device;
    float match;
    ScreenMatchMode mode;
    float factor;
  };
  // Reference 720 by 1280: the width ratio and the height ratio blend on a log scale.
  const Case cases[] = {
      {"phone-1080x1920", 0, ScreenMatchMode::MatchWidthOrHeight, 1.5f},
      {"phone-1080x1920", 1, ScreenMatchMode::MatchWidthOrHeight, 1.5f},
      {"phone-1080x2340", 0, ScreenMatchMode::MatchWidthOrHeight, 1.5f},
      {"phone-1080x2340", 1, ScreenMatchMode::MatchWidthOrHeight, 2340.0f / 1280},
      {"phone-1080x2340", 0.5f, ScreenMatchMode::MatchWidthOrHeight, std::sqrt(1.5f * 2340 / 1280)},
      {"tablet-1536x2048", 0, ScreenMatchMode::MatchWidthOrHeight, 1536.0f / 720},
      {"tablet-1536x2048", 1, ScreenMatchMode::MatchWidthOrHeight, 1.6f},
      {"tablet-1536x2048", 7, ScreenMatchMode::MatchWidthOrHeight, 1.6f},  // read as 1
      {"tablet-1536x2048", 0, ScreenMatchMode::Expand, 1.6f},
      {"tablet-1536x2048", 0, ScreenMatchMode::Shrink, 1536.0f / 720},
  };
  // One canvas serves all the cases, so a factor kept from the previous screen or mode would show
  // up as a failure.
  Canvas* canvas = MakeCanvas("Canvas", 0);
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  auto* rt = canvas->GetComponent<RectTransform>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " match " + std::to_string(c.match));
    ASSERT_TRUE(screen.ApplyProfile(c.device));
    scaler->matchWidthOrHeight = c.match;
    scaler->screenMatchMode = c.mode;
    canvas->UpdateLayout();
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
    // The canvas covers the screen: its size in canvas units times the factor is the screen.
    EXPECT_NEAR(rt->rect().width * c.factor, screen.width(), 1e-2f);
    // For 1080x2340 at match 0 the canvas is 720 by 1560 units, and 1560 × 1.5 gives back 2340.
    EXPECT_NEAR(rt->rect().height * c.factor, screen.height(), 1e-2f);
    ExpectCorners(*rt, {0, 0}, {screen.width(), screen.height()});
  }
}

TEST_F(CanvasFixture, ABrokenScalerFallsBackToOneAndSaysSoOnce) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  // A reference width of 0 would make the width ratio a division by zero.
  canvas->GetComponent<CanvasScaler>()->referenceResolution = {0, 1280};
  LogCapture log;
  canvas->UpdateLayout();
  // The second layout meets the same bad values and must not log again, since layout may run every
  // frame.
  canvas->UpdateLayout();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  EXPECT_EQ(log.Count("CanvasScaler on \"Canvas\": scale factor and reference resolution must be "
                      "positive; using 1"),
            1u);
}

TEST_F(CanvasFixture, ElementsAreLaidOutInScreenPixelsByAnchorsOffsetsAndPivot) {
  Canvas* canvas = MakeCanvas("Canvas", 0);  // 1080 by 1920: factor 1.5
  RectTransform* corner =
      Element(engine, *canvas, "Corner", {1, 1}, {1, 1}, {-100, -50}, {0, 0});
  // Changing the pivot after the offsets leaves the corners where they are. It moves the point the
  // transform's position refers to, here the upper right corner of the screen.
  corner->pivot = {1, 1};
  RectTransform* bar = Element(engine, *canvas, "Bar", {0, 0}, {1, 0}, {20, 10}, {-20, 40});
  RectTransform* inner = Element(engine, *bar, "Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {-5, -5}, {5, 5});
  RectTransform* full = Element(engine, *canvas, "Full", {0, 0}, {0, 0}, {0, 0}, {0, 0});
  full->Stretch();
  canvas->UpdateLayout();

  ExpectCorners(*corner, {1080 - 150, 1920 - 75}, {1080, 1920});
  EXPECT_NEAR(corner->transform().position().x, 1080, 1e-3f) << "the pivot sits on the position";
  EXPECT_NEAR(corner->transform().position().y, 1920, 1e-3f);
  // The bar spans the canvas width less 20 units at either side: 20 × 1.5 = 30 and 1080 - 30 =
  // 1050. Its height runs from 10 × 1.5 = 15 to 40 × 1.5 = 60, which puts the centre that Inner
  // hangs on at (540, 37.5).
  ExpectCorners(*bar, {30, 15}, {1050, 60});
  ExpectCorners(*inner, {540 - 7.5f, 37.5f - 7.5f}, {540 + 7.5f, 37.5f + 7.5f});
  ExpectCorners(*full, {0, 0}, {1080, 1920});

  // A safe-area panel: anchors are the safe area over the screen size.
  ASSERT_TRUE(screen.ApplyProfile("phone-1080x2340"));
  // The safe area belongs to the profile, so it is read after the switch. Divided by the screen
  // size it becomes fractions from 0 to 1, and with the offsets at zero the panel meets it
  // whatever the scale factor.
  const Rect safe = screen.safeArea();
  full->anchorMin = safe.min() / glm::vec2(screen.width(), screen.height());
  full->anchorMax = safe.max() / glm::vec2(screen.width(), screen.height());
  canvas->UpdateLayout();
  ExpectCorners(*full, safe.min(), safe.max());
}

TEST_F(CanvasFixture, MovingTheTransformMovesTheElementForGood) {
  Canvas* canvas = MakeCanvas("Canvas", 0);  // factor 1.5
  RectTransform* marker = Element(engine, *canvas, "Marker", {0, 0}, {0, 0}, {-10, -10}, {10, 10});
  canvas->UpdateLayout();
  ExpectCorners(*marker, {-15, -15}, {15, 15});
  // The aim marker is moved in screen pixels through its Transform.
  marker->transform().SetPosition({300, 600, 0});
  canvas->UpdateLayout();
  // The second pass proves that the move was taken into the element's own layout values. Otherwise
  // a layout would put the marker back where its old offsets say.
  canvas->UpdateLayout();
  EXPECT_NEAR(marker->transform().position().x, 300, 1e-3f);
  EXPECT_NEAR(marker->transform().position().y, 600, 1e-3f);
  EXPECT_NEAR(marker->anchoredPosition().x, 200, 1e-3f) << "300 pixels are 200 canvas units";
  EXPECT_NEAR(marker->sizeDelta().x, 20, 1e-4f) << "the size is kept";
  // And on a new screen it keeps its place relative to its anchors.
  ASSERT_TRUE(screen.ApplyProfile("phone-720x1280"));  // factor 1
  canvas->UpdateLayout();
  // The 200 units stored at factor 1.5 are 200 pixels at factor 1.
  EXPECT_NEAR(marker->transform().position().x, 200, 1e-3f);
}

TEST_F(CanvasFixture, RaycastFindsTheTopmostElementThatCatchesThePointer) {
  Canvas* canvas = MakeCanvas("Canvas");  // factor 1: canvas units are pixels
  Image* back = ImageAt(*canvas, "Back", {100, 100}, {500, 500});
  Image* front = ImageAt(*canvas, "Front", {300, 300}, {700, 700});
  Text* label = Element(engine, *front, "Label", {0, 0}, {0, 0}, {0, 0}, {50, 50})
                    ->AddComponent<Text>();  // 300..350 on screen, over Front
  // Raycasts test against laid-out rectangles, so every canvas is laid out first.
  Canvas::LayoutAll();
  struct Case {
    glm::vec2 point;
    Graphic* expected;
  };
  const auto check = [](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
      EXPECT_EQ(Canvas::RaycastAll(c.point), c.expected);
    }
  };
  // At (320, 320) all three overlap and the child Label wins over its parent Front. At (400, 400)
  // the later sibling Front wins over Back. The point (100, 100) is Back's very corner, which
  // counts as inside.
  check({{{200, 200}, back}, {{400, 400}, front}, {{320, 320}, label}, {{600, 600}, front},
         {{50, 50}, nullptr}, {{100, 100}, back}});
  // An element that does not catch the pointer lets it through to what lies behind, and so does a
  // disabled one. Back is therefore hit where Label and Front lay above it.
  label->catchesPointer = false;
  front->SetEnabled(false);
  Canvas::LayoutAll();
  check({{{320, 320}, back}, {{600, 600}, nullptr}});

  // Overlays lie over screen-camera canvases whatever their sorting; then the higher order wins.
  front->SetEnabled(true);
  Canvas* under = MakeCanvas("Under");
  under->renderMode = RenderMode::ScreenSpaceCamera;
  under->sortingOrder = 99;
  Image* cover = ImageAt(*under, "Cover", {0, 0}, {1000, 1000});
  Canvas* over = MakeCanvas("Over");
  over->sortingOrder = -1;
  Image* popup = ImageAt(*over, "Popup", {0, 0}, {250, 250});
  Canvas::LayoutAll();
  // Cover spans all three points with order 99, yet is hit only where no overlay element lies.
  // Popup also covers (200, 200), but order -1 puts its canvas below the first one.
  check({{{200, 200}, back}, {{400, 400}, front}, {{800, 800}, cover}});
  over->sortingOrder = 1;
  Canvas::LayoutAll();
  check({{{200, 200}, popup}, {{400, 400}, front}});
}

// Amounts are clamped to 0..1, so 1.5 draws the full 200 and -1 draws nothing. From the right,
// 0.25 of 200 is 50 wide and starts at 100 - 50 = 50. An empty fill from the right keeps its x at
// the right edge.
TEST_F(CanvasFixture, AHorizontallyFilledImageDrawsItsFillAmountFromItsOrigin) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* bar = ImageAt(*canvas, "Bar", {0, 0}, {200, 20});
  bar->type = ImageType::Filled;
  canvas->UpdateLayout();
  struct Case {
    FillOrigin origin;
    float amount;
    float x, width;
  };
  // The rectangle runs -100..100 about its centred pivot.
  const Case cases[] = {{FillOrigin::Left, 0.25f, -100, 50}, {FillOrigin::Right, 0.25f, 50, 50},
                        {FillOrigin::Left, 1.5f, -100, 200}, {FillOrigin::Left, -1, -100, 0},
                        {FillOrigin::Right, 0, 100, 0}};
  for (const Case& c : cases) {
    bar->fillOrigin = c.origin;
    bar->fillAmount = c.amount;
    const Rect drawn = bar->DrawnRect();
    EXPECT_FLOAT_EQ(drawn.x, c.x) << c.amount;
    EXPECT_FLOAT_EQ(drawn.width, c.width) << c.amount;
    EXPECT_FLOAT_EQ(drawn.height, 20);
  }
  // The fill amount is still 0 from the last case, so the full width shows that a simple image
  // ignores it.
  bar->type = ImageType::Simple;
  EXPECT_FLOAT_EQ(bar->DrawnRect().width, 200);
}

TEST_F(CanvasFixture, ShadowAndOutlineAreNeverTakenForEachOther) {
  SceneObject* object = engine.CreateObject("Caption");
  object->AddComponent<Outline>();
  EXPECT_EQ(object->GetComponent<Shadow>(), nullptr);
  // Outline was added first, so a lookup that accepted it as a Shadow would return it here instead
  // of the new component.
  auto* shadow = object->AddComponent<Shadow>();
  EXPECT_EQ(object->GetComponent<Shadow>(), shadow);
  EXPECT_NE(object->GetComponent<Outline>(), nullptr);
}

}  // namespace
}  // namespace sf::test
