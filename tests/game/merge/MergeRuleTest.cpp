/*
 * Checks what a drop or a purchase does to the board and to everything that follows it: the save
 * record, the unlock screen, the tutorial, the sparkles and the coins. MergeRule builds those
 * objects around the board fixture, and Buying adds the shop button, the coin counter and floating
 * numbers on request. A test sets the saved values first, then calls Start, then places pieces and
 * drags them. The record is global state, so it is both the input of a test and the place where
 * results are checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/TutorialScript.h"
#include "game/merge/CanvasWeapon.h"
#include "game/merge/MoneyManager.h"
#include "game/merge/WeaponBtn.h"
#include "game/world/DamageIndicator.h"
#include "game/world/DamageTextScript.h"
#include "game/world/ParticleManager.h"
#include "tests/game/merge/BoardFixture.h"

namespace stickfall::test {
namespace {

using T = MergeItem::ItemType;

// The board with the unlock screen (eight display objects under a weapon panel), the game
// manager's colours, a tutorial with five steps, and the scene's effect pools with two merge
// sparkles (and a muzzle flash the board must not play).
class MergeRule : public ::testing::Test, public BoardFixture {
 protected:
  MergeRule() {
    // The instance pointers are static and outlive a fixture, so they are cleared before this test
    // makes its own objects.
    CanvasWeapon::scr = nullptr;
    TutorialScript::scr = nullptr;
    sf::SceneObject* ui = engine.CreateObject("UI");
    sf::SceneObject* panel = engine.CreateObject("Weapon", &ui->transform());
    panel->AddComponent<PanelTypeHolder>()->panelType = PanelType::weapon;
    screen_ = panel->AddComponent<CanvasWeapon>();
    screen_->weaponLevelText = engine.CreateObject("Caption", &panel->transform())->AddComponent<sf::Text>();
    screen_->bg = panel->AddComponent<sf::Image>();
    for (int k = 0; k < 8; ++k) {
      screen_->weaponList.emplace_back(engine.CreateObject("Display " + std::to_string(k), &panel->transform()));
    }
    ui->AddComponent<PanelManager>();
    game = engine.CreateObject("Game")->AddComponent<GameManager>();
    // The red channel is a tenth of the index, so each colour differs and a check on it shows
    // which piece type was used.
    for (int k = 0; k < 8; ++k) game->bgColors.push_back({0.1f * k, 0, 0, 1});
    // Built inactive and switched on only when its steps are filled in, so that the tutorial does
    // not come alive with an empty list.
    sf::SceneObject* tutorialObject = Inactive("Tutorial");
    tutorial = tutorialObject->AddComponent<TutorialScript>();
    for (int k = 0; k < 5; ++k) {
      steps.push_back(Inactive("Step " + std::to_string(k), &tutorialObject->transform()));
      tutorial->stateSettings.push_back({"step", {steps.back()}});
    }
    tutorialObject->SetActive(true);

    ParticleManager::scr = nullptr;
    sf::SceneObject* effects = Inactive("Particles");
    particles = effects->AddComponent<ParticleManager>();
    // The order matters: Plays lists the flashes first, and the tests find the sparkles at
    // particleClasses[1].
    for (auto [type, name] : {std::pair{ParticleManager::ParticleType::weaponFire, "Flash"},
                              std::pair{ParticleManager::ParticleType::mergeParticle, "Sparkle"}}) {
      StoreTemplate(std::string("Test/") + name,
                    {{"name", name}, {"components", {{{"type", "ParticleSystem"}}}}});
      ParticleManager::ParticleClass entry;
      entry.particleType = type;
      entry.particlePrefab = Template(std::string("Test/") + name);
      // With two copies, a third play has to come round to the first one again.
      entry.poolCount = 2;
      particles->particleClasses.push_back(std::move(entry));
    }
    effects->SetActive(true);
  }
  // Every play of each copy, in pool order: flashes first, then sparkles.
  std::vector<int> Plays() const {
    std::vector<int> plays;
    for (const auto& entry : particles->particleClasses) {
      for (const auto& copy : entry.particles) plays.push_back(copy->playCount());
    }
    return plays;
  }
  // Call this before Start, as the tests do, so that the board comes up on a level already known
  // as the tutorial. A failed ASSERT_TRUE leaves only this helper; the calling test carries on.
  void StartTutorialLevel() {
    SA::SaveData.level = 1;
    Frames(1);
    ASSERT_TRUE(tutorial->isTutorialLevel);
  }
  bool Shown() { return PanelShown(PanelType::weapon); }

  CanvasWeapon* screen_ = nullptr;
  GameManager* game = nullptr;
  TutorialScript* tutorial = nullptr;
  std::vector<sf::SceneObject*> steps;
  ParticleManager* particles = nullptr;
};

TEST_F(MergeRule, TwoEqualPiecesOnTheGridBecomeOneOfTheNextType) {
  Start();
  Frames(1);
  CellObject* dragged = Put(0, 0);
  CellObject* target = Put(0, 4);
  // The weapon piece is placed without a sparkle; each restored piece plays one.
  EXPECT_EQ(Plays(), (std::vector<int>{0, 0, 1, 1}));
  DragTo(dragged, CellXZ(4));
  // The new piece sparkles where it stands, with the next copy of the pool (the first again).
  EXPECT_EQ(Plays(), (std::vector<int>{0, 0, 2, 1}));
  ASSERT_NE(PieceIn(4), nullptr);
  EXPECT_EQ(particles->particleClasses[1].particles[0]->transform().position(),
            PieceIn(4)->transform().position());
  // No frame has run since the release, so the two old pieces can still be read through their
  // pointers: the merge has switched them off and taken them from the board.
  EXPECT_FALSE(dragged->gameObject().activeSelf());
  EXPECT_FALSE(target->gameObject().activeSelf());
  ASSERT_NE(PieceIn(4), nullptr);
  EXPECT_EQ(TypeOf(PieceIn(4)), T::type2);
  EXPECT_TRUE(PieceIn(4)->canDragging);
  EXPECT_EQ(PieceIn(0), nullptr);
  EXPECT_EQ(board->objects.size(), 2u);  // the weapon piece and the new one
  EXPECT_FALSE(Shown());
  // Items follow the merge (a stale board would bring both type1 pieces back next level).
  EXPECT_EQ(SA::SaveData.Items[4], (WeaponItems{true, 4, 1}));
  EXPECT_FALSE(SA::SaveData.Items[0].isActive);
}

TEST_F(MergeRule, TheFirstType3IsAnnouncedOnceAndType8PiecesDoNotMerge) {
  Start();
  Frames(1);
  // Put counts types from 0, so these are two type2 pieces and they make type3, which has index 2.
  // The display object, the background colour and unlockLevel all use that index, while the
  // caption shows it plus one.
  CellObject* dragged = Put(1, 0);
  Put(1, 1);
  DragTo(dragged, CellXZ(1));
  EXPECT_EQ(TypeOf(PieceIn(1)), T::type3);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(screen_->weaponLevelText->text, "Level 3");
  EXPECT_TRUE(screen_->weaponList[2]->activeSelf());
  EXPECT_FALSE(screen_->weaponList[0]->activeSelf());
  EXPECT_EQ(screen_->bg->color, game->bgColors[2].vec4());
  EXPECT_EQ(SA::SaveData.unlockLevel, 2);

  // The screen is closed by hand; left open, it would hide whether the second type3 announces
  // itself again.
  PanelManager::manager->Activate(PanelType::weapon, false);
  dragged = Put(1, 3);
  Put(1, 6);
  DragTo(dragged, CellXZ(6));  // the second type3: nothing shown
  EXPECT_EQ(TypeOf(PieceIn(6)), T::type3);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(SA::SaveData.unlockLevel, 2);

  // Number 7 is type8, whose upgradeType is empty in the fixture. Equal as they are, the pieces
  // stay two and the dragged one returns to cell 2.
  CellObject* high = Put(7, 2);
  CellObject* other = Put(7, 5);
  DragTo(high, CellXZ(5));
  EXPECT_EQ(PieceIn(2), high);
  EXPECT_EQ(PieceIn(5), other);
  EXPECT_TRUE(high->gameObject().activeSelf() && other->gameObject().activeSelf());
}

TEST_F(MergeRule, EqualPiecesOverTheWeaponCellMergeIntoIt) {
  // Set before Start, because the board makes its weapon piece from this level. Level 2 is a type3
  // piece; merged with the type3 from cell 3 it becomes type4, saved as level 3.
  SA::SaveData.weaponLevel = 2;
  Start();
  Frames(1);
  CellObject* old = WeaponPiece();
  DragTo(Put(2, 3), WeaponXZ());
  EXPECT_FALSE(old->gameObject().activeSelf());
  ASSERT_NE(WeaponPiece(), nullptr);
  EXPECT_EQ(TypeOf(WeaponPiece()), T::type4);
  // A piece in the weapon cell cannot be dragged, and that holds for one made there by a merge
  // too.
  EXPECT_FALSE(WeaponPiece()->canDragging);
  EXPECT_EQ(PieceIn(3), nullptr);
  EXPECT_EQ(SA::SaveData.weaponLevel, 3);
  EXPECT_EQ(weaponCell->bg.Get(), nullptr);  // the fixture's cell has no background
  EXPECT_FALSE(SA::SaveData.Items[3].isActive);
}

TEST_F(MergeRule, OtherPiecesChangePlacesWithTheWeaponWhateverTheirTypes) {
  struct Case {
    int weapon, dragged;
  };
  // The first case has two different types, type5 and type2. The second has two type8 pieces,
  // which are equal but have nothing to merge into, so they change places as well.
  for (const Case c : {Case{4, 1}, Case{7, 7}}) {
    // The record still holds the previous case's board and weapon, which would otherwise be
    // restored into the new one.
    SA::SaveData = {};
    SA::SaveData.weaponLevel = c.weapon;
    // The new board can only become the current one if the pointer to the destroyed one is gone.
    MergeManager::scr = nullptr;
    MakeBoard();
    auto* background = board->selectedCell->gameObject().AddComponent<sf::Image>();
    weaponCell->bg = background;
    Start();
    CellObject* weapon = WeaponPiece();
    CellObject* dragged = Put(c.dragged, 5);
    DragTo(dragged, WeaponXZ());
    // The swap also exchanges the right to be dragged: the new weapon loses it, and the old one
    // gains it on arriving in cell 5.
    EXPECT_EQ(WeaponPiece(), dragged);
    EXPECT_FALSE(dragged->canDragging);
    EXPECT_EQ(PieceIn(5), weapon);
    EXPECT_TRUE(weapon->canDragging);
    EXPECT_EQ(SA::SaveData.weaponLevel, c.dragged);
    EXPECT_EQ(background->color, game->bgColors[static_cast<size_t>(c.dragged)].vec4());
    // The former weapon is now an ordinary entry of the record: cell 5 with its old weapon level
    // as the item index, 4 in the first case and 7 in the second.
    EXPECT_EQ(SA::SaveData.Items[5], (WeaponItems{true, 5, c.weapon}));

    // The former weapon, released over a piece of another type, goes back to cell 5.
    Put(c.weapon == 4 ? 0 : 6, 8);
    // The piece below is type1 against type5, or type7 against type8, so neither case can merge.
    DragTo(weapon, CellXZ(8));
    EXPECT_EQ(PieceIn(5), weapon);
    EXPECT_EQ(weapon->transform().localPosition(), Cell(5)->transform().localPosition());
    engine.DestroyImmediate(&board->gameObject());
  }
}

TEST_F(MergeRule, OnTheTutorialLevelMergesAndWeaponChangesAdvanceTheSteps) {
  StartTutorialLevel();
  Start();
  Frames(1);
  // Later checks are relative to this index. The steps expected on screen are still the fixed 3
  // and 4, although nothing is bought here.
  const int before = tutorial->stateIndex();
  DragTo(Put(0, 0), CellXZ(3));
  EXPECT_EQ(tutorial->stateIndex(), before);  // a move is no step
  // The first piece now lies in cell 3, so this equal one merges with it, and that does count as a
  // step.
  DragTo(Put(0, 2), CellXZ(3));
  EXPECT_EQ(TypeOf(PieceIn(3)), T::type2);
  EXPECT_TRUE(steps[3]->activeSelf());
  Frames(1);
  DragTo(PieceIn(3), WeaponXZ());
  EXPECT_TRUE(steps[4]->activeSelf());
  // One for the merge and one for the weapon change; the plain move added nothing.
  EXPECT_EQ(tutorial->stateIndex(), before + 2);
}

// --- coins and buying ----------------------------------------------------------------------------

class Buying : public MergeRule {
 protected:
  WeaponBtn* MakeButton() {
    sf::SceneObject* object = Inactive("Buy");
    auto* button = object->AddComponent<WeaponBtn>();
    // The curve is read at 1 for the first price and one further after each successful purchase,
    // so the prices run 50, 75, 100.
    button->priceCurve = sf::AnimationCurve({{1, 50}, {2, 75}, {3, 100}});
    button->_priceText = engine.CreateObject("Price", &object->transform())->AddComponent<sf::Text>();
    sf::SceneObject* coins = engine.CreateObject("Coins");
    money = coins->AddComponent<MoneyManager>();
    money->coins = engine.CreateObject("Coin Text", &coins->transform())->AddComponent<sf::Text>();
    // Switched on last, when the curve, the price label and the coin counter are in place; the
    // frame after it lets the texts fill in.
    object->SetActive(true);
    Frames(1);
    return button;
  }
  // Floating numbers on a world-space canvas, with white in the colour table.
  DamageIndicator* MakeNumbers() {
    DamageIndicator::scr = nullptr;
    StoreTemplate("Test/Label", {{"name", "Label"},
                                 {"components", {{{"type", "DamageTextScript"}}}},
                                 {"children", {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}});
    sf::SceneObject* canvas = Canvas("Numbers Canvas");
    // World space, because a gain is shown at the position of the kill and the test compares that
    // position directly.
    canvas->GetComponent<sf::Canvas>()->renderMode = sf::RenderMode::WorldSpace;
    sf::SceneObject* object = Inactive("Numbers", &canvas->transform());
    auto* numbers = object->AddComponent<DamageIndicator>();
    numbers->count = 3;
    numbers->prefText = Template("Test/Label");
    numbers->moveCurve.AddKey(0, 0);
    numbers->moveCurve.AddKey(1, 1);
    numbers->scaleCurve.AddKey(0, 1);
    numbers->scaleCurve.AddKey(1, 1);
    numbers->colors = {{"Red", DamageIndicator::ColorType::Red, {1, 0, 0, 1}},
                       {"White", DamageIndicator::ColorType::White, {1, 1, 1, 1}}};
    object->SetActive(true);
    return numbers;
  }
  MoneyManager* money = nullptr;
};

TEST_F(Buying, ThePriceFollowsTheCurveAndExactlyEnoughCoinsBuy) {
  Start();
  // Exactly the first price, so the purchase must succeed with nothing to spare and leave 0.
  SA::SaveData.coins = 50;
  WeaponBtn* button = MakeButton();
  EXPECT_EQ(button->_priceText->text, "50");
  EXPECT_EQ(money->coins->text, "50");
  button->Upgrade();
  EXPECT_EQ(SA::SaveData.coins, 0);
  EXPECT_EQ(money->coins->text, "0");
  EXPECT_EQ(button->_priceText->text, "75");
  ASSERT_NE(PieceIn(0), nullptr);
  EXPECT_EQ(SA::SaveData.Items[0], (WeaponItems{true, 0, 0}));

  sf::LogCapture log;
  // With 0 coins against a price of 75 the purchase is refused, and a refusal must not move the
  // price along the curve.
  button->Upgrade();
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "Not enough money"));
  EXPECT_EQ(PieceIn(1), nullptr);
  EXPECT_EQ(button->_priceText->text, "75");
  SA::SaveData.coins = 1000;
  button->Upgrade();
  EXPECT_EQ(button->_priceText->text, "100");

  // A flat curve shows the rounding: 74.9 is cut to 74, not rounded to 75. It reaches to 4 because
  // the third successful purchase moves the reading there.
  button->priceCurve = sf::AnimationCurve({{1, 74.9f}, {4, 74.9f}});
  button->Upgrade();
  EXPECT_EQ(button->price(), 74);
}

TEST_F(Buying, APurchaseOnAFullBoardKeepsCoinsPriceAndTutorialStep) {
  StartTutorialLevel();
  Start();
  for (int k = 0; k < 9; ++k) Put(0, k);
  // Far more than the price of 50, so only the full board can be the reason for the refusal.
  SA::SaveData.coins = 500;
  WeaponBtn* button = MakeButton();
  const int step = tutorial->stateIndex();
  // A copy, not a reference, since the record itself may change during the purchase.
  const auto items = SA::SaveData.Items;
  sf::LogCapture log;
  button->Upgrade();
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "No empty cell"));
  EXPECT_TRUE(board->isFull);
  EXPECT_EQ(SA::SaveData.coins, 500);
  EXPECT_EQ(button->price(), 50);
  EXPECT_EQ(tutorial->stateIndex(), step);
  EXPECT_EQ(SA::SaveData.Items, items);
}

TEST_F(Buying, TheFirstTwoPurchasesOfTheTutorialAreItsSteps) {
  StartTutorialLevel();
  Start();
  SA::SaveData.coins = 1000;
  WeaponBtn* button = MakeButton();
  // The first purchase shows step 1 and the second step 2, which leaves the index at 3.
  ASSERT_EQ(tutorial->stateIndex(), 1);
  button->Upgrade();
  EXPECT_TRUE(steps[1]->activeSelf());
  EXPECT_FALSE(steps[0]->activeSelf());
  button->Upgrade();
  EXPECT_TRUE(steps[2]->activeSelf());
  // A third purchase is an ordinary one and must leave the index where it is.
  button->Upgrade();
  EXPECT_EQ(tutorial->stateIndex(), 3);
}

TEST_F(Buying, AKillPaysItsCoinsPlusTwoPerIncomeLevel) {
  Start();
  MakeButton();
  DamageIndicator* numbers = MakeNumbers();
  int shown = 0;
  // Each income level adds two coins to the kill's 10: level 0 pays 10, level 3 pays 10 + 2 * 3 =
  // 16.
  for (const auto& [income, gain] : {std::pair{0, 10}, std::pair{3, 16}}) {
    // Reset for each case, so the balances are 15 and 21 and do not build on each other.
    SA::SaveData.coins = 5;
    SA::SaveData.incomeLevel = income;
    money->GainMoney(10, {1, 2, 3});
    EXPECT_EQ(SA::SaveData.coins, 5 + gain);
    EXPECT_EQ(money->coins->text, std::to_string(5 + gain));
    // The gain floats up where the kill happened, in white.
    ASSERT_EQ(numbers->index, ++shown);
    // The index has already moved past the label just used, so that label is one before it.
    const DamageTextScript& label = *numbers->damageTexts[static_cast<size_t>(shown - 1)];
    EXPECT_TRUE(label.active);
    EXPECT_EQ(label.txt->text, "+" + std::to_string(gain));
    EXPECT_EQ(label.txt->color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(label.tr->position(), glm::vec3(1, 2, 3));
  }
}

}  // namespace
}  // namespace stickfall::test
