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
#include "game/ui/RandomGenerator.h"
#include "game/ui/TextScript.h"
#include "game/ui/UIGradientScript.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class UiKit : public ::testing::Test, public GameFixture {
 protected:
  UiKit() {
    AnimationPopupList::breakPoints.clear();
    font.font = sf::Font::Default();
    styles.t1.fontSettings = &font;
    styles.t1.outline = true;
    styles.b1.fontSettings = &font;
    SA::TextSettingsData = &styles;
  }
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
  EXPECT_EQ(StyledText(TextType::t1, 40, 1.25f)->fontSize, 50);
  EXPECT_EQ(StyledText(TextType::t1, 40, 1.5f)->fontSize, 60);
  sf::Text* large = StyledText(TextType::t1, 72, 1);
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
  const int chosen = text->fontSizeUsed();
  ASSERT_LT(chosen, 72);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FLOAT_EQ(outline->effectDistance.x, 2.0f * static_cast<float>(chosen) / 36.0f);
}

TEST_F(UiKit, MissingStylesAreReportedAndLeaveTheDesignedSize) {
  sf::LogCapture log;
  EXPECT_EQ(StyledText(TextType::none, 30, 2)->fontSize, 30);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(StyledText(TextType::t2, 30, 2)->fontSize, 30);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Error, "textSettings t2 FontSettings null"));
  SA::TextSettingsData = nullptr;
  StyledText(TextType::t3, 30, 2);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Error, "TextSettings null"));
}

TEST(CanvasMatch, PhonesMatchTheWidthAndWiderScreensTheHeight) {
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
    list->parentList.childList.push_back({{shown.back()}, false, false});
  }
  root->SetActive(true);
  EXPECT_TRUE(shown[0]->activeSelf());
  EXPECT_FALSE(shown[1]->activeSelf());
  Seconds(0.13);
  EXPECT_TRUE(shown[1]->activeSelf());
  EXPECT_FALSE(shown[2]->activeSelf());
  Seconds(0.13);
  EXPECT_TRUE(shown[2]->activeSelf());
  root->SetActive(false);
  for (sf::SceneObject* group : shown) EXPECT_FALSE(group->activeSelf());
  root->SetActive(true);
  EXPECT_TRUE(shown[0]->activeSelf());
  EXPECT_FALSE(shown[1]->activeSelf());
}

TEST_F(UiKit, ABreakPointStopsTheListUntilItIsReleased) {
  sf::LogCapture log;
  sf::SceneObject* root = Inactive("List");
  auto* list = root->AddComponent<AnimationPopupList>();
  list->onlyAnimationList = false;
  std::vector<sf::SceneObject*> shown;
  for (int i = 0; i < 4; ++i) {
    shown.push_back(Inactive("Group " + std::to_string(i), &root->transform()));
    list->parentList.childList.push_back({{shown.back()}, i == 1, false});
  }
  root->SetActive(true);
  Seconds(1);
  EXPECT_TRUE(shown[1]->activeSelf());
  EXPECT_FALSE(shown[2]->activeSelf());
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "ret"));
  ASSERT_EQ(AnimationPopupList::breakPoints.size(), 1u);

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
  EXPECT_EQ(object->transform().localScale(), glm::vec3(0));
  Seconds(0.125);
  EXPECT_NEAR(object->transform().localScale().x, 2.2f, 1e-2f);  // the nearest frame to the peak
  Seconds(0.15);
  EXPECT_EQ(object->transform().localScale(), glm::vec3(2));
}

TEST_F(UiKit, AGradientIsWrittenUnderTheDataFolderOnlyForAPlainId) {
  sf::LogCapture log;
  sf::SceneObject* object = engine.CreateObject("Gradient");
  object->AddComponent<sf::Image>();
  auto* gradient = object->AddComponent<UIGradientScript>();
  gradient->quality = 8;
  gradient->gradient.colorKeys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  for (const char* bad : {"../escape", "a/b", "x.png", "space d"}) {
    gradient->uniqueID = bad;
    gradient->Init();
    EXPECT_TRUE(gradient->sprite.empty()) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(dataFolder / "escape.png"));
  gradient->uniqueID = "sky_top-1";
  gradient->Init();
  EXPECT_EQ(gradient->sprite, sf::DataFolder::Path() / UIGradientScript::kTextureFolder / "sky_top-1.png");
  EXPECT_TRUE(std::filesystem::exists(gradient->sprite));
  EXPECT_EQ(gradient->backgroundTexture.rgba[0], 255);  // red on the left
  gradient->Refresh();  // a new random id, six letters or digits
  EXPECT_EQ(gradient->uniqueID.size(), 6u);
  EXPECT_TRUE(UIGradientScript::IsValidId(gradient->uniqueID));
}

TEST(RandomKey, SixteenLettersOrDigits) {
  sf::Engine engine;
  const std::string key = RandomGenerator::GenerateRandomKey();
  EXPECT_EQ(key.size(), 16u);
  EXPECT_EQ(key.find_first_not_of(RandomGenerator::glyphs), std::string::npos);
}

TEST(HideCondition, SourcesCombineAndInvert) {
  const auto read = [](std::string_view field) { return field == "on"; };
  EXPECT_TRUE(ConditionalHideAttribute("on", true).Enabled(read));
  EXPECT_TRUE(ConditionalHideAttribute("off", true).Hidden(read));
  EXPECT_TRUE(ConditionalHideAttribute("off", false).Greyed(read));
  EXPECT_TRUE(ConditionalHideAttribute("off", true, true).Enabled(read));
  EXPECT_FALSE(ConditionalHideAttribute(std::vector<std::string>{"on", "off"}, true, false).Enabled(read));
  ConditionalHideAttribute either(std::vector<std::string>{"on", "off"}, true, false);
  either.UseOrLogic = true;
  EXPECT_TRUE(either.Enabled(read));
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
  field->TypeText("-1a2-34");
  EXPECT_EQ(field->text, "-12");
  EXPECT_EQ(label->text, "-12");
  field->Backspace();
  field->ActivateInputField();
  EXPECT_TRUE(field->isFocused());
  field->TypeKey(sf::Key::Num7);
  field->TypeKey(sf::Key::Return);
  EXPECT_EQ(field->text, "-17");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(changes, (std::vector<std::string>{"-12", "-1", "-17"}));
}

}  // namespace
}  // namespace stickfall::test
