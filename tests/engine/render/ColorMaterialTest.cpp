/*
 * Pins down HSV conversion and the rule for who owns a material. A renderer draws a shared record
 * until material() is asked for, and from then on a private copy. MakeRenderer starts each
 * renderer on the fixture's one red record, so a write made through one renderer can be checked
 * against that record and against its neighbours. The checks read through sharedMaterial(), which
 * returns what is drawn without making a copy.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

void ExpectColor(const Color& actual, const Color& expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

TEST(ColorTest, HsvToRgb) {
  struct Case {
    float h, s, v;
    bool hdr;
    Color expected;
    const char* what;
  };
  // Orange shows the sector arithmetic: 30/360 of a turn times six is 0.5, halfway from red to
  // yellow, so green is 0.5. In pale magenta the lowest channel is v * (1 - s) = 1 * 0.5, while
  // red and blue stay full.
  const Case cases[] = {
      {0, 1, 1, true, {1, 0, 0, 1}, "red, opaque"},
      {30.0f / 360, 1, 1, true, {1, 0.5f, 0, 1}, "orange"},
      {1.0f / 3, 1, 1, true, {0, 1, 0, 1}, "green"},
      {2.0f / 3, 1, 1, true, {0, 0, 1, 1}, "blue"},
      {300.0f / 360, 0.5f, 1, true, {1, 0.5f, 1, 1}, "pale magenta"},
      {1, 1, 1, true, {1, 0, 0, 1}, "a whole turn is red again"},
      {0.5f, 0, 0.25f, true, {0.25f, 0.25f, 0.25f, 1}, "no saturation is grey"},
      {0, 1, 2, true, {2, 0, 0, 1}, "bright red above 1"},
      {0, 1, 2, false, {1, 0, 0, 1}, "clamped without hdr"},
  };
  for (const Case& c : cases) ExpectColor(Color::HSVToRGB(c.h, c.s, c.v, c.hdr), c.expected, c.what);
}

class Materials : public ::testing::Test, public EngineFixture {
 protected:
  MeshRenderer* MakeRenderer(const char* name) {
    auto* renderer = engine.CreateObject(name)->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(&red);
    return renderer;
  }
  Material red{"Red", {{"_BaseColor", {1, 0, 0, 1}}, {"_EmissionColor", {0, 0, 0, 1}}}};
};

TEST_F(Materials, OwnCopyChangesOneRendererOnly) {
  MeshRenderer* a = MakeRenderer("a");
  MeshRenderer* b = MakeRenderer("b");
  // The call to material() makes the copy, so this write lands there and not in red. SetColor
  // without a name writes "_BaseColor".
  a->material().SetColor({0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(a->sharedMaterial()->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(a->sharedMaterial()->GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));  // copied
  EXPECT_EQ(b->sharedMaterial(), &red);
  EXPECT_EQ(red.color(), (Color{1, 0, 0, 1}));

  // Changing the shared record shows on every renderer still drawing it.
  red.SetColor("_BaseColor", {0, 0, 1, 1});
  EXPECT_EQ(b->sharedMaterial()->color(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(a->sharedMaterial()->color(), (Color{0.5f, 0.5f, 0.5f, 1}));

  // Assigning a shared record drops the private copy, and the grey goes with it.
  a->SetSharedMaterial(&red);
  EXPECT_FALSE(a->hasOwnMaterial());
  EXPECT_EQ(a->sharedMaterial(), &red);
}

TEST_F(Materials, CopiedRendererGetsItsOwnCopyOfTheMaterial) {
  MeshRenderer* original = MakeRenderer("runner");
  original->material().SetColor({0, 1, 0, 1});
  auto* copy = engine.Instantiate(original->gameObject())->GetComponent<MeshRenderer>();
  // If the clone still pointed at the original's private copy, this yellow would show on the
  // original too.
  copy->material().SetColor({1, 1, 0, 1});
  EXPECT_EQ(original->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
  EXPECT_NE(copy->sharedMaterial(), original->sharedMaterial());
}

TEST_F(Materials, MissingColourIsReportedAndSettingAddsIt) {
  Material plain{"Plain", {}};
  LogCapture log;
  // Reading an absent colour yields Clear and a warning, so the capture has to exist before this
  // read.
  EXPECT_EQ(plain.color(), Color::Clear());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Material 'Plain' has no colour '_BaseColor'"));
  plain.SetColor({1, 1, 1, 1});
  EXPECT_TRUE(plain.HasColor(Material::kBaseColor));
  EXPECT_EQ(plain.colors.size(), 1u);

  // A renderer without a material gets an empty one of its own instead of failing.
  auto* bare = engine.CreateObject("bare")->AddComponent<MeshRenderer>();
  bare->material().SetColor({0, 0, 0, 1});
  EXPECT_TRUE(bare->hasOwnMaterial());
}

}  // namespace
}  // namespace sf::test
