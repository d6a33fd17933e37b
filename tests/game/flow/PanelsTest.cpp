/*
 * Exercises the game's panels, tutorial steps, captions, development panel, safe area and buttons
 * on small objects built in code. Most tests follow one pattern: set the record or the screen,
 * build an inactive object, fill in its fields, activate it and run a frame so that its set-up
 * sees them. After that they call the component directly and read the active flags, texts or
 * scales. Engine time and the save record are shared by everything in a test, so the order of
 * these steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/Screen.h"
#include "engine/ui/InputField.h"
#include "game/flow/ButtonClick.h"
#include "game/flow/DevPanel.h"
#include "game/flow/GetCurrentLevel.h"
#include "game/flow/PanelSafeArea.h"
#include "game/flow/TutorialScript.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class Panels : public ::testing::Test, public GameFixture {
 protected:
  // The pointer is static and would otherwise carry over from a test that ran earlier.
  Panels() { TutorialScript::scr = nullptr; }

  PanelTypeHolder* Holder(sf::SceneObject* root, const std::string& name, PanelType type) {
    sf::SceneObject* panel = engine.CreateObject(name, &root->transform());
    auto* holder = panel->AddComponent<PanelTypeHolder>();
    holder->panelType = type;
    return holder;
  }
};

TEST_F(Panels, ActivateTakesTheFirstHolderOfATypeAndDisableAllHidesEveryOne) {
  sf::SceneObject* ui = engine.CreateObject("UI");
  PanelTypeHolder* first = Holder(ui, "Menu A", PanelType::menu);
  sf::SceneObject* group = engine.CreateObject("Group", &ui->transform());
  group->SetActive(false);  // holders under inactive objects are found too
  PanelTypeHolder* second = Holder(group, "Menu B", PanelType::menu);
  PanelTypeHolder* weapon = Holder(ui, "Weapon", PanelType::weapon);
  auto* panels = engine.CreateObject("Manager", &ui->transform())->AddComponent<PanelManager>();
  // The manager gathers its holders during this frame, so they have to exist under the same root
  // beforehand. The list follows the hierarchy: Menu A, Menu B, Weapon.
  Frames(1);
  ASSERT_EQ(panels->allPanels.size(), 3u);
  EXPECT_EQ(panels->allPanels[1].Get(), second);

  // Set-up: everything hidden, then the menu: only the first menu shows.
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_FALSE(second->gameObject().activeSelf());
  // Both menus are now on, so the Activate call with false can show that it reaches only the first
  // one. activeSelf is compared because Group keeps Menu B out of view whatever its own flag says.
  second->gameObject().SetActive(true);
  panels->WeaponPanel();
  EXPECT_TRUE(weapon->gameObject().activeSelf());
  EXPECT_TRUE(first->gameObject().activeSelf());  // the weapon panel lies over the menu

  panels->Activate(PanelType::menu, false);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_TRUE(second->gameObject().activeSelf());
  panels->DisableAll();
  EXPECT_FALSE(second->gameObject().activeSelf());
  EXPECT_FALSE(weapon->gameObject().activeSelf());

  sf::LogCapture log;
  // No holder has this type; the call must end in a warning and change nothing else.
  panels->Activate(PanelType::settings, true);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Warning, "SA: Panel not found: settings"));
}

// A tutorial with a marker object for each control and one object per step.
struct TutorialScene {
  TutorialScript* tutorial = nullptr;
  sf::SceneObject *mergePanel, *buyButton, *tapToStart, *tapToStartText, *hint;
  std::vector<sf::SceneObject*> steps;
};

// Builds the tutorial under an inactive root and activates it last, since the component reads its
// fields and the record's level on set-up. Callers must set SA::SaveData.level first. Each control
// starts in the state opposite to the one expected for at least one level, so a set-up that did
// nothing would be noticed.
TutorialScene MakeTutorial(GameFixture& fixture) {
  TutorialScene scene;
  sf::SceneObject* root = fixture.Inactive("Tutorial");
  const auto make = [&](const char* name, bool active) {
    sf::SceneObject* object = fixture.engine.CreateObject(name, &root->transform());
    object->SetActive(active);
    return object;
  };
  scene.mergePanel = make("Merge", true);
  scene.buyButton = make("Buy", true);
  scene.tapToStart = make("Tap", false);
  scene.tapToStartText = make("Tap Text", false);
  scene.hint = make("Hint", true);
  scene.tutorial = root->AddComponent<TutorialScript>();
  scene.tutorial->mergePanel = scene.mergePanel;
  scene.tutorial->buyButton = scene.buyButton;
  scene.tutorial->tapToStart = scene.tapToStart;
  scene.tutorial->tapToStartText = scene.tapToStartText;
  scene.tutorial->mergePaneltapToStart = scene.hint;
  // Five steps, numbered 0 to 4, each with one object, so the flag of steps[i] tells whether step
  // i is showing.
  for (int i = 0; i < 5; ++i) {
    scene.steps.push_back(make(("Step " + std::to_string(i)).c_str(), false));
    scene.tutorial->stateSettings.push_back({"step", {scene.steps.back()}});
  }
  root->SetActive(true);
  fixture.Frames(1);
  return scene;
}

TEST_F(Panels, TheFirstLevelHidesMergingAndTheSecondStartsTheTutorial) {
  struct Case {
    int level;
    bool merging, tapToStart, hint, step0;
  };
  // Level 0 hides merging and offers the start at once, level 1 holds the start back and opens
  // step 0, and level 2 has neither restriction.
  for (const Case& c : {Case{0, false, true, true, false}, Case{1, true, false, false, true},
                        Case{2, true, false, true, false}}) {
    SA::SaveData.level = c.level;
    const TutorialScene scene = MakeTutorial(*this);
    EXPECT_EQ(scene.mergePanel->activeSelf(), c.merging) << "level " << c.level;
    EXPECT_EQ(scene.buyButton->activeSelf(), c.merging) << "level " << c.level;
    EXPECT_EQ(scene.tapToStart->activeSelf(), c.tapToStart) << "level " << c.level;
    EXPECT_EQ(scene.tapToStartText->activeSelf(), c.tapToStart) << "level " << c.level;
    EXPECT_EQ(scene.hint->activeSelf(), c.hint) << "level " << c.level;
    EXPECT_EQ(scene.steps[0]->activeSelf(), c.step0) << "level " << c.level;
    EXPECT_EQ(scene.tutorial->isTutorialLevel, c.level == 1);
  }
}

TEST_F(Panels, OnTheTutorialLevelTwoPurchasesAreStepsAndAThirdChangesNothing) {
  SA::SaveData.level = 1;
  const TutorialScene scene = MakeTutorial(*this);
  // The index names the next step, not the one on screen: step 0 is showing, so it is already 1.
  ASSERT_EQ(scene.tutorial->stateIndex(), 1);
  TutorialScript::PieceBought();
  EXPECT_FALSE(scene.steps[0]->activeSelf());
  EXPECT_TRUE(scene.steps[1]->activeSelf());
  TutorialScript::PieceBought();
  EXPECT_FALSE(scene.steps[1]->activeSelf());
  EXPECT_TRUE(scene.steps[2]->activeSelf());
  // Step 2 waits for a merge, so a further purchase must neither advance the index nor hide the
  // step.
  TutorialScript::PieceBought();
  EXPECT_EQ(scene.tutorial->stateIndex(), 3);
  EXPECT_TRUE(scene.steps[2]->activeSelf());
  EXPECT_FALSE(scene.steps[3]->activeSelf());

  TutorialScript::PiecesMerged();
  EXPECT_TRUE(scene.steps[3]->activeSelf());
  TutorialScript::WeaponCellFilled();
  EXPECT_FALSE(scene.steps[3]->activeSelf());
  EXPECT_TRUE(scene.steps[4]->activeSelf());
  // A step number past the last shows nothing and still counts.
  scene.tutorial->ChangeState(7, false);
  EXPECT_EQ(scene.tutorial->stateIndex(), 6);
}

TEST_F(Panels, PurchasesOffTheTutorialLevelLeaveTheTutorialAlone) {
  SA::SaveData.level = 2;
  const TutorialScene scene = MakeTutorial(*this);
  TutorialScript::PieceBought();
  TutorialScript::PiecesMerged();
  EXPECT_EQ(scene.tutorial->stateIndex(), 0);
  for (sf::SceneObject* step : scene.steps) EXPECT_FALSE(step->activeSelf());
}

TEST_F(Panels, CaptionsNameTheLevelPlayedWonOrLost) {
  EXPECT_EQ(GetCurrentLevel::Caption(GetCurrentLevel::TextType::level, 3), "LEVEL 4");
  // After a win the record has advanced: level index 3 means level 3 was just won.
  EXPECT_EQ(GetCurrentLevel::Caption(GetCurrentLevel::TextType::levelCompleted, 3),
            "LEVEL 3 COMPLETED!");
  EXPECT_EQ(GetCurrentLevel::Caption(GetCurrentLevel::TextType::levelFailed, 2), "LEVEL 3 FAILED!");

  SettingsData& settings = UseSettings();
  settings.uiSettings.levelText = "STAGE";
  settings.uiSettings.levelFailedText = "LOST";
  // Caption takes its words from SA::Settings and adds the spaces and the number itself: "STAGE",
  // 0 + 1 and "LOST".
  SA::Settings = &settings;
  EXPECT_EQ(GetCurrentLevel::Caption(GetCurrentLevel::TextType::levelFailed, 0), "STAGE 1 LOST");
}

TEST_F(Panels, TheDevelopmentPanelTakesOnlyAWholeNumberFromZero) {
  sf::SceneObject* field = engine.CreateObject("Field");
  auto* input = field->AddComponent<sf::InputField>();
  auto* dev = engine.CreateObject("Dev")->AddComponent<DevPanel>();
  dev->ipf = input;
  auto* message = engine.CreateObject("Message")->AddComponent<sf::Text>();
  dev->message = message;
  SA::SaveData.level = 2;
  SA::SaveData.levelStarts = 9;
  // Covers empty text, trailing letters, a minus, a leading space, a plus and a number too large
  // for int. None may touch the record, so level is compared after every try.
  for (const char* bad : {"", "12a", "-3", " 5", "+5", "99999999999"}) {
    input->text = bad;
    dev->Call();
    EXPECT_EQ(SA::SaveData.level, 2) << '"' << bad << '"';
    // The tester reads why in the panel, on one line.
    EXPECT_EQ(message->text, '"' + std::string(bad) + "\" is not a level index (a whole number from 0)");
  }
  input->text = "7";
  dev->Call();
  EXPECT_EQ(SA::SaveData.level, 7);
  EXPECT_EQ(message->text, "");
  // Choosing a level leaves the other fields of the record as they were; ResetData below clears
  // them.
  EXPECT_EQ(SA::SaveData.levelStarts, 9);
  dev->ResetData();
  EXPECT_EQ(SA::SaveData.level, 0);
  EXPECT_EQ(SA::SaveData.levelStarts, 0);
}

TEST_F(Panels, ASafeAreaPanelCoversExactlyTheSafeArea) {
  sf::Screen screen;
  engine.AddSystem(screen);
  struct Case {
    sf::Rect safe;
    glm::vec2 anchorMin, anchorMax;
  };
  // In the second case the safe area runs from 100 to 1900 of 2000 pixels, which gives anchors
  // 0.05 and 0.95.
  for (const Case& c : {Case{{0, 0, 1000, 2000}, {0, 0}, {1, 1}},
                        Case{{0, 100, 1000, 1800}, {0, 0.05f}, {1, 0.95f}}}) {
    screen.SetSize(1000, 2000, c.safe);
    sf::SceneObject* panel = Inactive("Panel");
    auto* rect = panel->AddComponent<sf::RectTransform>();
    // Starts away from zero so that the check below proves the offsets are cleared; left over,
    // they would push the panel past the safe area.
    rect->offsetMin = {-5, -5};
    auto* fit = panel->AddComponent<PanelSafeArea>();
    panel->SetActive(true);
    Frames(1);
    EXPECT_EQ(rect->anchorMin, c.anchorMin);
    EXPECT_EQ(rect->anchorMax, c.anchorMax);
    EXPECT_EQ(rect->offsetMin, glm::vec2(0));
    EXPECT_EQ(panel->name, "pan_safeArea");
    EXPECT_FALSE(fit->enabled());  // applied in its first frame, then off
  }
  // screen is local and is destroyed before the fixture's engine, so it has to be taken out first.
  engine.RemoveSystem(screen);
}

class Buttons : public ::testing::Test, public GameFixture {
 protected:
  ButtonClick* MakeButton(bool singleClick, bool callOnHold) {
    sf::SceneObject* object = Inactive("Button");
    auto* button = object->AddComponent<ButtonClick>();
    button->singleClick = singleClick;
    button->callOnHold = callOnHold;
    // Every button made in a test adds to the same counter, which is why clicks is set back to 0
    // between buttons.
    button->onClick.Add([this] { ++clicks; });
    object->SetActive(true);
    Frames(1);
    return button;
  }
  // Sends one tap as press, release and click, in that order. A button may react to the press or
  // to the click, so leaving one out would change what is tested.
  void Click(ButtonClick* button) {
    button->OnPointerDown(data);
    button->OnPointerUp(data);
    button->OnPointerClick(data);
  }
  int clicks = 0;
  sf::PointerEventData data;
};

TEST_F(Buttons, SingleClickFiresOnceAndHoldFiresOnThePressOnly) {
  // This static gate drops pulses while closed, and the test expects one from the first click.
  GameManager::canPlayHaptic = true;
  ButtonClick* single = MakeButton(true, false);
  for (int i = 0; i < 3; ++i) Click(single);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(device.haptics, (std::vector<sf::HapticType>{sf::HapticType::LightImpact}));

  clicks = 0;
  ButtonClick* hold = MakeButton(false, true);
  hold->OnPointerDown(data);
  EXPECT_EQ(clicks, 1);
  hold->OnPointerUp(data);
  hold->OnPointerClick(data);
  EXPECT_EQ(clicks, 1);
  // Without singleClick a second press counts again, and still once for the whole tap.
  Click(hold);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Buttons, APressShrinksTheButtonInRealTimeAndTheReleaseRestoresIt) {
  ButtonClick* button = MakeButton(false, false);
  sf::Transform& tr = button->transform();
  // Set after the button's first frame, yet the targets below are based on 2, so the rest scale is
  // not fixed at 1 by that frame.
  tr.SetLocalScale(glm::vec3(2));
  engine.time.timeScale = 0;
  button->OnPointerDown(data);
  // A straight line at 3 units a real second: 0.05 a frame, shared by the three axes.
  const float step = 0.05f / std::sqrt(3.0f);
  Frames(1);
  EXPECT_NEAR(tr.localScale().x, 2 - step, 1e-4f);
  // The way from 2 to 1.75 on three axes is 0.25 * sqrt(3) = 0.433 units, or nine frames at 0.05.
  // Eleven frames have passed, so the button must have stopped.
  Frames(10);
  EXPECT_NEAR(tr.localScale().y, 1.75f, 1e-5f);  // 0.875 of the rest scale, and no further
  button->OnPointerUp(data);
  Frames(1);
  EXPECT_NEAR(tr.localScale().z, 1.75f + step, 1e-4f);
  Frames(10);
  // Compared exactly: the animation has to land on the rest scale, or repeated presses would let
  // the size drift.
  EXPECT_EQ(tr.localScale(), glm::vec3(2));
  EXPECT_FALSE(button->animating());
}

}  // namespace
}  // namespace stickfall::test
