// The tutorial's hand after the merge: it drags the merged piece to the weapon cell, and the
// merged piece lies on whichever cell the player dropped onto, so the hand starts from the cell
// the merge landed on, not the cell the content names (which may be empty by then).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/TutorialScript.h"
#include "game/framework/SA.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class TutorialHand : public ::testing::Test, public GameFixture {
 protected:
  // An element of the canvas centred at `at` screen pixels (the canvas is at scale 1).
  sf::SceneObject* Element(const char* name, glm::vec2 at) {
    sf::SceneObject* object = engine.CreateObject(name, &canvas->transform());
    auto* rect = object->AddComponent<sf::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->offsetMin = at - glm::vec2(40);
    rect->offsetMax = at + glm::vec2(40);
    return object;
  }

  sf::SceneObject* canvas = Canvas("Canvas");
};

TEST_F(TutorialHand, AfterTheMergeTheHandStartsFromTheCellTheMergeLandedOn) {
  const glm::vec2 first(200, 300), second(200, 420), weapon(60, 360);
  for (const bool ontoFirst : {true, false}) {
    SCOPED_TRACE(ontoFirst ? "the second piece dropped onto the first" : "the first onto the second");
    SA::SaveData.level = 1;  // the tutorial level
    sf::SceneObject* root = Inactive("Tutorial");
    sf::SceneObject* cell1 = Element("Cell 1", first);
    sf::SceneObject* cell2 = Element("Cell 2", second);
    sf::SceneObject* weaponCell = Element("Weapon Cell", weapon);
    sf::SceneObject* hand = Element("Hand", {0, 0});
    auto* tutorial = root->AddComponent<TutorialScript>();
    tutorial->hand = hand;
    for (int i = 0; i < 5; ++i) {
      TutorialScript::StateSettings step;
      step.name = "step " + std::to_string(i);
      step.stateList = {Inactive(("Step " + std::to_string(i)).c_str(), &root->transform())};
      tutorial->stateSettings.push_back(step);
    }
    // As the shipped tutorial names them: merge cell 1 onto cell 2, then cell 2 to the weapon.
    tutorial->stateSettings[2].handFrom = cell1;
    tutorial->stateSettings[2].handTo = cell2;
    tutorial->stateSettings[3].handFrom = cell2;
    tutorial->stateSettings[3].handTo = weaponCell;
    root->SetActive(true);
    Frames(1);
    TutorialScript::PieceBought();
    TutorialScript::PieceBought();
    TutorialScript::PiecesMerged(ontoFirst ? cell1 : cell2);
    ASSERT_TRUE(tutorial->stateSettings[3].stateList[0]->activeSelf());
    sf::Canvas::LayoutAll();
    Frames(1);  // the first frame of the step: the hand lifted just over where it starts
    const glm::vec2 start = ontoFirst ? first : second;
    const glm::vec2 at(hand->transform().position());
    EXPECT_LT(glm::distance(at, start), 40.0f) << "the hand is at " << at.x << ", " << at.y;
    engine.Destroy(root);
    for (sf::SceneObject* object : {cell1, cell2, weaponCell, hand}) engine.Destroy(object);
    engine.FlushDestroys();
  }
}

}  // namespace
}  // namespace stickfall::test
