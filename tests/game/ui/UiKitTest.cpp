/*
 * Checks the small interface components: text styling, canvas matching, timed group lists, pops
 * and fades, baked gradients, random keys, hide conditions and number entry. Most tests build an
 * object inactive, set its fields and then activate it, because enabling is what applies a style
 * or starts an animation. Time moves on only through Frames and Seconds, so a check made right
 * after SetActive sees what enabling alone did. The styles and the waiting break points are static
 * state shared by the components, so the fixture sets them afresh for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/ui/AnimationPopup.h"
#include "game/ui/AnimationPopupList.h"
#include "game/ui/CanvasModifier.h"
#include "game/ui/ConditionalHideAttribute.h"
#include "game/ui/ImageFadeIn.h"
#include "game/ui/RandomGenerator.h"
#include "game/ui/TextScript.h"
#include "game/ui/UIGradientScript.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// Supplies one font setting and a style table in which t1 and b1 have a font and the other styles
// are left without one, which the test of missing styles relies on.
class UiKit : public ::testing::Test, public GameFixture {
 protected:
  UiKit() {
    // The list of break points is static and outlives a test, so one still waiting from an earlier
    // test would be counted in this one.
    AnimationPopupList::breakPoints.clear();
    font.font = sf::Font::Default();
    styles.t1.fontSettings = &font;
    // t1 gets an outline, while its shadow stays off; the tests look for both the enabled and the
    // disabled effect.
    styles.t1.outline = true;
    styles.b1.fontSettings = &font;
    SA::TextSettingsData = &styles;
  }
  // Returns a text that has just been styled. The object stays inactive until the type and size
  // are set, since the style is applied on enabling. The factor goes into the one font setting
  // that t1 and b1 share, so each call replaces the factor of the call before.
  sf::Text* StyledText(TextType type, int realSize, float factor) {
    font.fontScaleSize = factor;
    sf::SceneObject* object = Inactive("Text");
    auto* text = object->AddComponent<sf::Text>();
    auto* style = object->AddComponent<TextScript>();
    style->textType = type;
    style->realFontSize = realSize;
    object->SetActive(true);
    return text;
  }
  FontSettings font;
  TextSettingsData styles;
};

TEST_F(UiKit, AStyleScalesTheSizeAndItsEffectsGrowWithIt) {
  // The size is the designed one times the font's factor: 40 * 1.25 = 50.
  EXPECT_EQ(StyledText(TextType::t1, 40, 1.25f)->fontSize, 50);
  EXPECT_EQ(StyledText(TextType::t1, 40, 1.5f)->fontSize, 60);
  sf::Text* large = StyledText(TextType::t1, 72, 1);
  // The outline is 2 units wide at size 36 and grows in proportion: 72 / 36 * 2 = 4 here, and 18 /
  // 36 * 2 = 1 for the small text below.
  EXPECT_EQ(large->gameObject().GetComponent<sf::Outline>()->effectDistance, glm::vec2(4, 4));
  EXPECT_TRUE(large->gameObject().GetComponent<sf::Outline>()->enabled());
  sf::Text* small = StyledText(TextType::t1, 18, 1);
  EXPECT_EQ(small->gameObject().GetComponent<sf::Outline>()->effectDistance, glm::vec2(1, 1));
  // The shadow is off in the style but still there, set up and disabled.
  const sf::Shadow* shadow = small->gameObject().GetComponent<sf::Shadow>();
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->enabled());
  EXPECT_EQ(shadow->effectDistance, glm::vec2(0, -2.5f));
  // b1 takes font and size only.
  sf::Text* body = StyledText(TextType::b1, 20, 1);
  EXPECT_EQ(body->gameObject().GetComponent<sf::Shadow>(), nullptr);
  EXPECT_EQ(body->gameObject().GetComponent<sf::Outline>(), nullptr);
}

// A best-fit text is styled at creation, before its canvas has ever been laid out: no best-fit
// size has been chosen yet, so the effects follow the size the style set. Once laid out, the
// next styling (on enabling) follows the size the layout chose.
TEST_F(UiKit, BestFitEffectsFollowTheSizeChosenOnlyOnceTheTextIsLaidOut) {
  sf::SceneObject* canvas = Canvas("Canvas");
  sf::SceneObject* object = Inactive("Text", &canvas->transform());
  auto* rect = object->AddComponent<sf::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  rect->offsetMin = {-2000, -18};  // room for one line of 36 at most
  rect->offsetMax = {2000, 18};
  auto* text = object->AddComponent<sf::Text>();
  text->text = "LEVEL 12";
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 10;
  text->resizeTextMaxSize = 72;
  auto* style = object->AddComponent<TextScript>();
  style->textType = TextType::t1;
  style->realFontSize = 72;
  font.fontScaleSize = 1;
  object->SetActive(true);
  const sf::Outline* outline = object->GetComponent<sf::Outline>();
  EXPECT_EQ(outline->effectDistance, glm::vec2(4, 4));  // 72, not the smallest best-fit size

  sf::Canvas::LayoutAll();
  // The 36 unit high box cannot hold a line of 72, so the layout has to choose something smaller;
  // the assertion makes sure of that, or the last check could not tell the chosen size from the
  // set one.
  const int chosen = text->fontSizeUsed();
  ASSERT_LT(chosen, 72);
  // Layout by itself does not restyle the text; turning the object off and on runs the style
  // again, now with a chosen size to follow.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FLOAT_EQ(outline->effectDistance.x, 2.0f * static_cast<float>(chosen) / 36.0f);
}

TEST_F(UiKit, MissingStylesAreReportedAndLeaveTheDesignedSize) {
  sf::LogCapture log;
  // The type none is a deliberate choice of no style: the size stays 30 despite the factor of 2,
  // and nothing is logged.
  EXPECT_EQ(StyledText(TextType::none, 30, 2)->fontSize, 30);
  EXPECT_TRUE(log.Lines().empty());
  // t2 has a place in the table but no font settings, which is logged as an error; the text keeps
  // 30 instead of becoming 60.
  EXPECT_EQ(StyledText(TextType::t2, 30, 2)->fontSize, 30);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Error, "textSettings t2 FontSettings null"));
  // With the whole table gone the message is a different one, and styling must still get through
  // without it.
  SA::TextSettingsData = nullptr;
  StyledText(TextType::t3, 30, 2);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Error, "TextSettings null"));
}

TEST(CanvasMatch, PhonesMatchTheWidthAndWiderScreensTheHeight) {
  // 0 matches the width and 1 the height. A 1080 by 1920 phone has the ratio 0.5625 and a 1536 by
  // 2048 tablet 0.75; the switch comes at 0.6, which itself already counts as wide.
  EXPECT_EQ(CanvasModifier::MatchFor(1080.0f / 1920.0f), 0.0f);
  EXPECT_EQ(CanvasModifier::MatchFor(1536.0f / 2048.0f), 1.0f);
  EXPECT_EQ(CanvasModifier::MatchFor(0.5999f), 0.0f);
  EXPECT_EQ(CanvasModifier::MatchFor(0.6f), 1.0f);
}

TEST_F(UiKit, APlainListShowsItsGroupsAnEighthOfASecondApartAndRestarts) {
  sf::SceneObject* root = Inactive("List");
  auto* list = root->AddComponent<AnimationPopupList>();
  std::vector<sf::SceneObject*> shown;
  for (int i = 0; i < 3; ++i) {
    shown.push_back(Inactive("Group " + std::to_string(i), &root->transform()));
    // Each group holds its objects and then two flags, the first of which marks a break point. No
    // group here has one, so the list runs through on time alone.
    list->parentList.childList.push_back({{shown.back()}, false, false});
  }
  root->SetActive(true);
  EXPECT_TRUE(shown[0]->activeSelf());
  EXPECT_FALSE(shown[1]->activeSelf());
  // Just over the 0.125 s between groups, so exactly one more group appears with each such wait.
  Seconds(0.13);
  EXPECT_TRUE(shown[1]->activeSelf());
  EXPECT_FALSE(shown[2]->activeSelf());
  Seconds(0.13);
  EXPECT_TRUE(shown[2]->activeSelf());
  root->SetActive(false);
  // A plain list hides the groups it has shown when it is disabled, which lets the next enabling
  // start again from group 0.
  for (sf::SceneObject* group : shown) EXPECT_FALSE(group->activeSelf());
  root->SetActive(true);
  EXPECT_TRUE(shown[0]->activeSelf());
  EXPECT_FALSE(shown[1]->activeSelf());
}

TEST_F(UiKit, ABreakPointStopsTheListUntilItIsReleased) {
  sf::LogCapture log;
  sf::SceneObject* root = Inactive("List");
  auto* list = root->AddComponent<AnimationPopupList>();
  // Break points are tried with this off; it also changes what disabling does, as a later test
  // shows.
  list->onlyAnimationList = false;
  std::vector<sf::SceneObject*> shown;
  for (int i = 0; i < 4; ++i) {
    shown.push_back(Inactive("Group " + std::to_string(i), &root->transform()));
    // Only group 1 carries the break point: it is shown itself, and the groups after it have to
    // wait.
    list->parentList.childList.push_back({{shown.back()}, i == 1, false});
  }
  root->SetActive(true);
  // A full second would be enough for four groups at an eighth of a second each, so group 2 is
  // held back by the break point and not by the clock.
  Seconds(1);
  EXPECT_TRUE(shown[1]->activeSelf());
  EXPECT_FALSE(shown[2]->activeSelf());
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "ret"));
  ASSERT_EQ(AnimationPopupList::breakPoints.size(), 1u);

  // The release shows the next group within the call, before any frame runs; the group after that
  // waits its usual eighth of a second.
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_TRUE(shown[2]->activeSelf());  // at once
  EXPECT_FALSE(shown[3]->activeSelf());
  EXPECT_TRUE(AnimationPopupList::breakPoints.empty());
  Seconds(0.13);
  EXPECT_TRUE(shown[3]->activeSelf());
}

TEST_F(UiKit, TheBuiltInPopOvershootsAndSettlesInAQuarterSecond) {
  sf::SceneObject* object = Inactive("Pop");
  object->transform().SetLocalScale(glm::vec3(2));
  object->AddComponent<AnimationPopup>();
  object->SetActive(true);
  // Enabling sets the scale to zero at once, so the object is not seen at full size before its
  // first frame.
  EXPECT_EQ(object->transform().localScale(), glm::vec3(0));
  Seconds(0.125);
  // The peak is 1.1 times the object's own scale, 2 * 1.1 = 2.2, halfway through the quarter
  // second.
  EXPECT_NEAR(object->transform().localScale().x, 2.2f, 1e-2f);  // the nearest frame to the peak
  // This makes 0.275 s in all, just past the end, where the scale must be exactly the original and
  // not merely close.
  Seconds(0.15);
  EXPECT_EQ(object->transform().localScale(), glm::vec3(2));
}

TEST_F(UiKit, ABreakPointListDisabledMidwayHidesOnlyTheGroupsNotYetShown) {
  sf::SceneObject* root = Inactive("List");
  auto* list = root->AddComponent<AnimationPopupList>();
  list->onlyAnimationList = false;
  std::vector<sf::SceneObject*> shown;
  for (int i = 0; i < 4; ++i) {
    shown.push_back(Inactive("Group " + std::to_string(i), &root->transform()));
    list->parentList.childList.push_back({{shown.back()}, false, false});
  }
  shown[3]->SetActive(true);  // left visible in the editor
  root->SetActive(true);
  Seconds(0.13);
  ASSERT_TRUE(shown[1]->activeSelf());
  ASSERT_FALSE(shown[2]->activeSelf());
  root->SetActive(false);
  EXPECT_TRUE(shown[0]->activeSelf());
  EXPECT_TRUE(shown[1]->activeSelf());
  EXPECT_FALSE(shown[2]->activeSelf());
  // Group 3 was active before the list was enabled, yet it counts as not shown, because the list
  // had not reached it.
  EXPECT_FALSE(shown[3]->activeSelf());
  // Enabled again, it goes on where it stopped: group 2 at once.
  root->SetActive(true);
  EXPECT_TRUE(shown[2]->activeSelf());
  EXPECT_FALSE(shown[3]->activeSelf());
}

TEST_F(UiKit, ThePopRunsOnGameTime) {
  sf::SceneObject* object = Inactive("Pop");
  object->AddComponent<AnimationPopup>();
  engine.time.timeScale = 0.5f;
  object->SetActive(true);
  Seconds(0.25);  // an eighth of a second of game time: the peak
  EXPECT_NEAR(object->transform().localScale().x, 1.1f, 0.02f);
  // 0.52 s of real time at half speed is 0.26 s of game time, just past the 0.25 s the pop takes.
  Seconds(0.27);
  EXPECT_EQ(object->transform().localScale(), glm::vec3(1));
  engine.time.timeScale = 0;
  object->SetActive(false);
  object->SetActive(true);
  Seconds(1);
  EXPECT_EQ(object->transform().localScale(), glm::vec3(0));  // paused game time: no pop
  engine.time.timeScale = 1;
}

TEST_F(UiKit, AnImageFadeInDisabledMidwayStartsOverWhenEnabledAgain) {
  sf::SceneObject* object = Inactive("Fading");
  auto* image = object->AddComponent<sf::Image>();
  // Three different colour channels show that each one returns to its own value. The fade scales
  // the whole colour up from zero, not just its alpha.
  image->color = {1, 0.5f, 0.25f, 1};
  object->AddComponent<ImageFadeIn>();
  object->SetActive(true);
  EXPECT_EQ(image->color, glm::vec4(0));
  Frames(8);  // 8 of the 15 frames of 0.25 s: more than half
  EXPECT_NEAR(image->color.a, 8.0f / 15.0f, 1e-3f);
  object->SetActive(false);
  EXPECT_EQ(image->color, glm::vec4(0));  // transparent black
  object->SetActive(true);
  Frames(3);
  EXPECT_NEAR(image->color.a, 3.0f / 15.0f, 1e-3f);  // from the beginning, not from 8/15
  EXPECT_NEAR(image->color.r, 3.0f / 15.0f, 1e-3f);
  // 16 frames since the restart, one more than the 15 the fade takes, so the colour is exact
  // again.
  Frames(13);
  EXPECT_EQ(image->color, glm::vec4(1, 0.5f, 0.25f, 1));
}

TEST_F(UiKit, AGradientIsWrittenUnderTheDataFolderOnlyForAPlainId) {
  sf::LogCapture log;
  sf::SceneObject* object = engine.CreateObject("Gradient");
  object->AddComponent<sf::Image>();
  auto* gradient = object->AddComponent<UIGradientScript>();
  gradient->quality = 8;
  gradient->gradient.colorKeys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  // Each of these has a character outside letters, digits, underscore and hyphen. Such an id is
  // refused before anything is stored, so storedFile stays empty.
  for (const char* bad : {"../escape", "a/b", "x.png", "space d"}) {
    gradient->uniqueID = bad;
    gradient->Init();
    EXPECT_TRUE(gradient->storedFile.empty()) << bad;
  }
  // The first id points up out of the texture folder, so this looks for a stray file in the data
  // folder itself.
  EXPECT_FALSE(std::filesystem::exists(dataFolder / "escape.png"));
  gradient->uniqueID = "sky_top-1";
  gradient->Init();
  EXPECT_EQ(gradient->storedFile,
            sf::DataFolder::Path() / UIGradientScript::kTextureFolder / "sky_top-1.png");
  EXPECT_TRUE(std::filesystem::exists(gradient->storedFile));
  EXPECT_EQ(gradient->backgroundTexture->rgba[0], 255);  // red on the left
  gradient->Refresh();  // a new random id, six letters or digits
  EXPECT_EQ(gradient->uniqueID.size(), 6u);
  EXPECT_TRUE(UIGradientScript::IsValidId(gradient->uniqueID));
}

TEST_F(UiKit, ABakedGradientBecomesItsImagesSprite) {
  sf::SceneObject* object = engine.CreateObject("Gradient");
  auto* image = object->AddComponent<sf::Image>();
  // The image starts with a sprite loaded by path, so the test can see that baking clears the path
  // as well as setting the texture.
  image->SetSpritePath("Sprites/Old");
  auto* gradient = object->AddComponent<UIGradientScript>();
  gradient->quality = 8;
  gradient->gradient.colorKeys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  gradient->uniqueID = "sky";
  gradient->Init();
  const std::shared_ptr<const sf::Texture> first = image->sprite.texture;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, gradient->backgroundTexture);
  EXPECT_EQ(image->spritePath(), "");  // the file sprite is replaced
  // The quality is the width in pixels: 8 gives a strip 8 wide and 1 high.
  EXPECT_EQ(image->sprite.rect, (sf::Rect{0, 0, 8, 1}));
  EXPECT_EQ(image->sprite.pivot, glm::vec2(0.5f));
  EXPECT_EQ(image->sprite.pixelsPerUnit, 100);
  EXPECT_EQ(first->wrapMode, sf::TextureWrapMode::Clamp);
  EXPECT_EQ(first->filterMode, sf::FilterMode::Trilinear);
  // The last pixel is 7/8 of the way: mostly blue.
  EXPECT_EQ(first->rgba[7 * 4 + 0], 32);
  // Pixel 7 begins at offset 7 * 4, with four bytes to a pixel. At 7/8 of the way red is 255 * 1/8
  // = 31.9, stored as 32, and blue 255 * 7/8 = 223.1, stored as 223.
  EXPECT_EQ(first->rgba[7 * 4 + 2], 223);

  // A second bake gives a new texture; the first stays whole for whoever still shows it.
  gradient->quality = 4;
  gradient->Init();
  EXPECT_NE(image->sprite.texture, first);
  EXPECT_EQ(image->sprite.rect.width, 4);
  EXPECT_EQ(first->width, 8);
  // Still 8 pixels of 4 bytes each, although the gradient is now 4 wide.
  EXPECT_EQ(first->rgba.size(), 32u);
}

TEST(RandomKey, SixteenLettersOrDigits) {
  sf::Engine engine;
  const std::string key = RandomGenerator::GenerateRandomKey();
  EXPECT_EQ(key.size(), 16u);
  // Finding no character outside the glyph set means the whole key is drawn from it.
  EXPECT_EQ(key.find_first_not_of(RandomGenerator::glyphs), std::string::npos);
}

TEST(HideCondition, SourcesCombineAndInvert) {
  // Stands in for the object's fields: the one named "on" reads as true, any other name as false.
  const auto read = [](std::string_view field) { return field == "on"; };
  EXPECT_TRUE(ConditionalHideAttribute("on", true).Enabled(read));
  // The flag after the source decides what a failed condition does: true hides the field, false
  // leaves it greyed. A third argument turns the result round.
  EXPECT_TRUE(ConditionalHideAttribute("off", true).Hidden(read));
  EXPECT_TRUE(ConditionalHideAttribute("off", false).Greyed(read));
  EXPECT_TRUE(ConditionalHideAttribute("off", true, true).Enabled(read));
  // Several sources must all hold unless UseOrLogic is set, so "on" with "off" fails here and
  // passes below.
  EXPECT_FALSE(ConditionalHideAttribute(std::vector<std::string>{"on", "off"}, true, false).Enabled(read));
  ConditionalHideAttribute either(std::vector<std::string>{"on", "off"}, true, false);
  either.UseOrLogic = true;
  EXPECT_TRUE(either.Enabled(read));
  // The second list inverts source by source: "off" reads as false, is turned to true, and the
  // condition holds.
  EXPECT_TRUE(ConditionalHideAttribute({"off"}, {true}, true, false).Enabled(read));
}

TEST_F(UiKit, ANumberFieldTakesDigitsUpToItsLimit) {
  sf::SceneObject* object = engine.CreateObject("Field");
  auto* label = object->AddComponent<sf::Text>();
  auto* field = object->AddComponent<sf::InputField>();
  field->textComponent = label;
  field->contentType = sf::InputContentType::IntegerNumber;
  field->characterLimit = 3;
  std::vector<std::string> changes;
  field->onValueChanged.Add([&](const std::string& text) { changes.push_back(text); });
  // The minus is taken at the start and counts towards the limit of 3. The letter is dropped, and
  // after "-12" the second minus and the digits 3 and 4 are refused.
  field->TypeText("-1a2-34");
  EXPECT_EQ(field->text, "-12");
  EXPECT_EQ(label->text, "-12");
  field->Backspace();
  field->ActivateInputField();
  EXPECT_TRUE(field->isFocused());
  field->TypeKey(sf::Key::Num7);
  // Return ends the editing and adds nothing to the text, so it causes no change event either.
  field->TypeKey(sf::Key::Return);
  EXPECT_EQ(field->text, "-17");
  EXPECT_FALSE(field->isFocused());
  // One event per edit: the whole typed string gives a single "-12", then come the backspace and
  // the 7.
  EXPECT_EQ(changes, (std::vector<std::string>{"-12", "-1", "-17"}));
}

}  // namespace
}  // namespace stickfall::test
