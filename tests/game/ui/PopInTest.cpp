/*
 * Checks a pop-in effect that shrinks and hides an object when it is shown, waits out a delay,
 * then grows it past its size while its image and its child's text fade in. The fixture builds the
 * card inactive and fills in the fields first, so each test starts the effect by activating the
 * card. Frames then advances it with the game clock stopped, and it must end on exactly the scale
 * and colours the card began with.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PopIn.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class PopInTest : public ::testing::Test, public GameFixture {
 protected:
  // A card with a label, both with their own colours, popping in on a paused game.
  PopInTest() {
    card = Inactive("Card");
    // A scale other than one shows that the effect settles on the object's own scale.
    card->transform().SetLocalScale(glm::vec3(2));
    image = card->AddComponent<sf::Image>();
    image->color = {0.2f, 0.3f, 0.4f, 0.9f};
    label = Inactive("Label", &card->transform())->AddComponent<sf::Text>();
    label->gameObject().SetActive(true);
    label->color = {1, 1, 1, 1};
    pop = card->AddComponent<PopIn>();
    pop->delay = 0.1f;
    pop->duration = 0.3f;
    engine.time.timeScale = 0;
  }

  sf::SceneObject* card = nullptr;
  sf::Image* image = nullptr;
  sf::Text* label = nullptr;
  PopIn* pop = nullptr;
};

TEST_F(PopInTest, ItGrowsAndFadesInOnRealTimeAndEndsExactlyAsItWas) {
  card->SetActive(true);
  Frames(1);
  // Waiting out its delay: hidden and small.
  EXPECT_LT(card->transform().localScale().x, 2 * 0.7f);
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_EQ(label->color.a, 0.0f);
  Frames(12);  // 0.2 s: a third of the way in, though the game's clock stands still
  EXPECT_TRUE(pop->animating());
  EXPECT_GT(image->color.a, 0.0f);
  EXPECT_GT(card->transform().localScale().x, 2 * 0.6f);
  float largest = 0;
  // With these 30 frames, 43 have run, about 0.72 s: well past the 0.4 s of delay and pop
  // together.
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    largest = std::max(largest, card->transform().localScale().x);
  }
  EXPECT_GT(largest, 2.0f) << "it overshoots before it settles";
  EXPECT_FALSE(pop->animating());
  EXPECT_EQ(card->transform().localScale(), glm::vec3(2));
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.3f, 0.4f, 0.9f));
  EXPECT_EQ(label->color, glm::vec4(1));
}

TEST_F(PopInTest, HiddenMidwayItPutsItsColoursBackAndPopsAgainWhenShown) {
  card->SetActive(true);
  // 15 frames are 0.25 s: past the 0.1 s delay and halfway through the 0.3 s pop.
  Frames(15);
  ASSERT_TRUE(pop->animating());
  card->SetActive(false);
  EXPECT_EQ(card->transform().localScale(), glm::vec3(2));
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.3f, 0.4f, 0.9f));
  card->SetActive(true);
  Frames(1);
  EXPECT_TRUE(pop->animating());
  EXPECT_EQ(image->color.a, 0.0f) << "the colours it fades to are its own, not a half-faded copy";
  Frames(40);
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.3f, 0.4f, 0.9f));
}

}  // namespace
}  // namespace stickfall::test
