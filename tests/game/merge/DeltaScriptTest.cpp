/*
 * Feeds DeltaScript a scripted pointer and checks the deltas it publishes frame by frame, and that
 * a second instance leaves the first in charge. The fixture clears the static instance and sets
 * unequal axis multipliers, so swapped axes would show.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/flow/SettingsScript.h"
#include "game/shooting/DeltaScript.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class Deltas : public ::testing::Test, public GameFixture {
 protected:
  Deltas() : input(engine) {
    engine.AddSystem(input);
    input.AddSource(script);
    DeltaScript::scr = nullptr;
    SettingsScript::mulX = 1;
    SettingsScript::mulY = 2;
  }
  ~Deltas() override {
    input.RemoveSource(script);
    engine.RemoveSystem(input);
  }
  sf::Input input;
  sf::ScriptedInput script;
};

TEST_F(Deltas, MovesAreScaledZeroOnThePressAndAfterTheRelease) {
  auto* delta = engine.CreateObject("Delta")->AddComponent<DeltaScript>();
  auto* second = engine.CreateObject("Second")->AddComponent<DeltaScript>();
  EXPECT_FALSE(second->enabled());  // the first keeps serving
  EXPECT_EQ(DeltaScript::scr.Get(), delta);

  const uint64_t f = engine.time.frameCount();
  // Only the frame at f + 1 brings movement, 50 across and 10 up, which gives 50 * 1 * 0.06 = 3
  // and 10 * 2 * 0.06 = 1.2.
  script.Down(f, {100, 100}).Move(f + 1, {150, 110}).Move(f + 2, {150, 110}).Up(f + 3, {150, 110});
  Frames(1);
  EXPECT_EQ(delta->deltaX, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(delta->deltaX, 50 * 1 * 0.06f);
  EXPECT_FLOAT_EQ(delta->deltaY, 10 * 2 * 0.06f);
  Frames(1);
  EXPECT_EQ(delta->deltaX, 0);  // held still
  Frames(1);
  EXPECT_EQ(delta->deltaX, 0);
  EXPECT_EQ(delta->deltaY, 0);
}

}  // namespace
}  // namespace stickfall::test
