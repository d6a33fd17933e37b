/*
 * Checks pooled particle effects and floating damage labels through a live engine. The base
 * fixture parses templates from inline JSON, keeps ownership of them and lends raw pointers to the
 * components; the derived one adds a camera and a label template. Both component builders create
 * their object inactive, fill in its fields and then activate it, because activation is what
 * builds the pools. Tests look at state straight after a call where the effect must be immediate,
 * and step frames where time has to pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameContent.h"
#include "game/world/DamageIndicator.h"
#include "game/world/DamageTextScript.h"
#include "game/world/ParticleManager.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

using Type = ParticleManager::ParticleType;
using Colour = DamageIndicator::ColorType;

class Effects : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  // The registration comes before any template is read, since the label JSON names a game
  // component, DamageTextScript, by its type string.
  Effects() { RegisterGameContent(); }

  // Parses the JSON, stores the resulting template in the fixture and returns a borrowed pointer
  // to it. A read error fails the test without stopping it; errors.front() is evaluated only on
  // that failure, so an empty list is never dereferenced.
  sf::ObjectTemplate* Template(const std::string& json) {
    std::vector<std::string> errors;
    sf::ContentReader reader("test template", errors);
    templates.push_back(sf::ObjectTemplate::Read(sf::Json::parse(json), reader));
    EXPECT_TRUE(errors.empty()) << errors.front();
    return templates.back().get();
  }
  // The name is spliced into the JSON unescaped, so it must not contain quotes or backslashes.
  sf::ObjectTemplate* Effect(const std::string& name) {
    return Template(R"({"kind": "template", "root": {"name": ")" + name +
                    R"(", "components": [{"type": "ParticleSystem"}]}})");
  }
  // A manager made inactive, so its entries are set before its creation step.
  ParticleManager* Manager(std::vector<ParticleManager::ParticleClass> entries) {
    sf::SceneObject* object = engine.CreateObject("Particles");
    object->SetActive(false);
    auto* manager = object->AddComponent<ParticleManager>();
    manager->particleClasses = std::move(entries);
    // Activation runs the creation step, so the pools are already filled when the pointer is
    // returned.
    object->SetActive(true);
    return manager;
  }
  static ParticleManager::ParticleClass Entry(Type type, sf::ObjectTemplate* prefab, int count) {
    ParticleManager::ParticleClass entry;
    entry.particleType = type;
    entry.particlePrefab = prefab;
    entry.poolCount = count;
    return entry;
  }

  // Owns what Template() lends out. Growing the vector moves the unique_ptrs but not the
  // templates, so pointers handed out earlier stay valid.
  std::vector<std::unique_ptr<sf::ObjectTemplate>> templates;
};

TEST_F(Effects, PoolsAreReadyAtCreationAndHandOutTheirCopiesInTurn) {
  ParticleManager* manager = Manager({Entry(Type::monsterHit, Effect("Hit"), 3),
                                      Entry(Type::monsterHit, Effect("Second Hit"), 2),
                                      Entry(Type::weaponFire, Effect("Flash"), 1)});
  ASSERT_EQ(ParticleManager::scr.Get(), manager);
  const auto& hits = manager->particleClasses[0].particles;
  ASSERT_EQ(hits.size(), 3u);
  // 3 + 2 + 1 copies, all direct children of the manager. The second monsterHit entry gets its
  // pool too, although playing that type never reaches it.
  EXPECT_EQ(manager->transform().childCount(), 6u);

  // Before any frame has run: the board plays on restored pieces in its first-frame step.
  for (int play = 0; play < 4; ++play) {
    // The x coordinate records which play used a copy: plays 0, 1 and 2 take copies 0, 1 and 2,
    // and play 3 wraps round to copy 0, leaving it at x = 3.
    manager->PlayParticle(Type::monsterHit, {float(play), 0, 0});
  }
  EXPECT_EQ(hits[0]->playCount(), 2);  // the fourth play took the first copy again
  EXPECT_EQ(hits[1]->playCount(), 1);
  EXPECT_EQ(hits[2]->playCount(), 1);
  EXPECT_EQ(hits[0]->transform().position(), glm::vec3(3, 0, 0));
  for (const auto& copy : manager->particleClasses[1].particles) {
    EXPECT_EQ(copy->playCount(), 0);  // only the first entry of a type is used
  }

  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  manager->PlayParticle(Type::weaponFire, {0, 1, 2}, turned);
  const sf::ParticleSystem& flash = *manager->particleClasses[2].particles[0];
  EXPECT_EQ(flash.playCount(), 1);
  // The dot product of two unit quaternions is 1 when they are the same rotation, so one number
  // compares all four components.
  EXPECT_NEAR(glm::dot(flash.transform().rotation(), turned), 1.0f, 1e-5f);
  // The play count rises within the call itself, but live particles are checked after a simulated
  // frame.
  Frames(1);
  EXPECT_GT(flash.particleCount(), 0);
}

// The first RocketParticle entry has a pool of zero and the second has copies. The second must not
// serve as a fallback, because the first entry of a type decides.
TEST_F(Effects, AMissingTypeOrAnEmptyEntryLogsOnceAndPlaysNothing) {
  sf::LogCapture log;
  ParticleManager* manager = Manager({Entry(Type::monsterHit, Effect("Hit"), 1),
                                      Entry(Type::RocketParticle, Effect("Boom"), 0),
                                      Entry(Type::RocketParticle, Effect("Boom 2"), 2),
                                      Entry(Type::mergeParticle, nullptr, 2)});
  EXPECT_TRUE(log.Contains(sf::LogLevel::Error,
                           "ParticleManager: the mergeParticle entry has no particlePrefab, so it "
                           "has nothing to play"));
  // Drops the message from creation, so the line count below covers the failed plays alone.
  log.Clear();
  // Six failing plays, three for each type, must leave two log lines: the message is limited per
  // type, not per call or per manager.
  for (int play = 0; play < 3; ++play) {
    manager->PlayParticle(Type::weaponFire, {0, 0, 0});
    manager->PlayParticle(Type::RocketParticle, {0, 0, 0});
  }
  EXPECT_EQ(log.Count("ParticleManager: nothing to play for weaponFire: no particleClasses entry "
                      "with copies"), 1u);
  EXPECT_EQ(log.Count("ParticleManager: nothing to play for RocketParticle: no particleClasses "
                      "entry with copies"), 1u);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(manager->particleClasses[2].particles[0]->playCount(), 0);
  // A working entry still plays after other types have failed.
  manager->PlayParticle(Type::monsterHit, {0, 0, 0});
  EXPECT_EQ(manager->particleClasses[0].particles[0]->playCount(), 1);
}

// A label with its text element one level below, on a canvas of the given mode, with a camera.
class Labels : public Effects {
 protected:
  // The camera stands at height 5 and z = -10, which the facing test relies on. The label's script
  // sits on the root and its text on a child, so the child can move and scale while the root holds
  // the shown position.
  void SetUp() override {
    sf::SceneObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->tag = std::string(sf::Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0, 5, -10});
    cameraObject->AddComponent<sf::Camera>();
    label = Template(R"({"kind": "template", "root": {"name": "Label",
        "components": [{"type": "RectTransform"}, {"type": "DamageTextScript"}],
        "children": [{"name": "Text", "components": [{"type": "RectTransform"},
                                                    {"type": "Text"}]}]}})");
  }
  // Builds the canvas with its render mode first and puts the indicator below it, so the mode is
  // already set when activation creates the labels.
  DamageIndicator* Indicator(sf::RenderMode mode, int count = 10) {
    sf::SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<sf::RectTransform>();
    canvas->AddComponent<sf::Canvas>()->renderMode = mode;
    sf::SceneObject* object = engine.CreateObject("Numbers", &canvas->transform());
    object->SetActive(false);
    auto* indicator = object->AddComponent<DamageIndicator>();
    indicator->count = count;
    indicator->prefText = label;
    indicator->speed = 2;
    indicator->moveCurve.AddKey(0, 0);
    indicator->moveCurve.AddKey(1, 3);      // ends at 1 s of curve time
    indicator->scaleCurve.AddKey(0, 0.5f);
    indicator->scaleCurve.AddKey(0.5f, 1);  // ends at 0.5 s
    // Red appears twice to show that the first match wins, and Purple is left out for the missing
    // colour test.
    indicator->colors = {{"White", Colour::White, {1, 1, 1, 1}},
                         {"Red", Colour::Red, {1, 0, 0, 1}},
                         {"Red again", Colour::Red, {0.5f, 0, 0, 1}}};
    object->SetActive(true);
    return indicator;
  }
  sf::ObjectTemplate* label = nullptr;
};

TEST_F(Labels, ALabelRunsUntilBothCurvesEndThenSwitchesOff) {
  DamageIndicator* indicator = Indicator(sf::RenderMode::WorldSpace);
  ASSERT_EQ(indicator->damageTexts.size(), 10u);
  DamageTextScript& first = *indicator->damageTexts[0];
  // The whole pool exists up front, switched off until a label is shown.
  EXPECT_FALSE(first.gameObject().activeSelf());

  indicator->Show({1, 2, 3}, "+25", Colour::Red);
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_EQ(first.tr->position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(first.txt->text, "+25");
  EXPECT_EQ(first.txt->color, glm::vec4(1, 0, 0, 1));  // the first Red entry
  EXPECT_EQ(first.trMove->localScale(), glm::vec3(0.5f));  // curve time 0 applied at once

  // Move curve 1 s, scale curve 0.5 s, speed 2: the run is 0.5 s, i.e. 30 frames.
  Frames(29);
  // Curve time is elapsed time multiplied by speed: 29 frames at 60 a second, times 2, give about
  // 0.967, just short of the move curve's end at 1. The scale curve ended at 0.5, so this also
  // shows that the longer curve decides.
  EXPECT_TRUE(first.active);
  EXPECT_NEAR(first.trMove->localPosition().y, indicator->moveCurve.Evaluate(first.t), 1e-6f);
  Frames(1);
  EXPECT_FALSE(first.active);
  EXPECT_FALSE(first.gameObject().activeSelf());
}

TEST_F(Labels, TheEleventhShowRestartsTheFirstLabelMidRun) {
  DamageIndicator* indicator = Indicator(sf::RenderMode::WorldSpace);
  indicator->Show({0, 0, 0}, "1", Colour::White);
  // Ten frames bring the first label to about 0.33 of curve time, so it is still running when its
  // turn comes again.
  Frames(10);
  // These nine shows take labels 1 to 9, which leaves label 0 next in turn.
  for (int i = 2; i <= 10; ++i) indicator->Show({0, 0, 0}, std::to_string(i), Colour::White);
  DamageTextScript& first = *indicator->damageTexts[0];
  ASSERT_GT(first.t, 0.0f);
  indicator->Show({4, 0, 0}, "11", Colour::White);
  EXPECT_EQ(first.t, 0.0f);
  EXPECT_EQ(first.txt->text, "11");
  EXPECT_EQ(first.tr->position(), glm::vec3(4, 0, 0));
  // The index counts shows and is not wrapped when stored: the eleventh show used 10 % 10 = 0 and
  // left the counter at 11.
  EXPECT_EQ(indicator->index, 11);
}

TEST_F(Labels, AWorldLabelFacesAwayFromTheCameraAndAScreenLabelNeverTurns) {
  DamageIndicator* world = Indicator(sf::RenderMode::WorldSpace);
  // The label is level with the camera and 10 units in front of it, so the direction away from the
  // camera is exactly +z with no tilt.
  world->Show({0, 5, 0}, "7", Colour::White);
  const DamageTextScript& worldLabel = *world->damageTexts[0];
  EXPECT_TRUE(worldLabel.isWorld);
  const glm::vec3 facing = worldLabel.tr->rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(facing.z, 1.0f, 1e-5f);  // the camera is straight behind it

  DamageIndicator* screen = Indicator(sf::RenderMode::ScreenSpaceOverlay);
  DamageTextScript& screenLabel = *screen->damageTexts[0];
  // Taken before Show, so a turn made by Show itself would be caught as well as one made in the
  // five frames.
  const glm::quat before = screenLabel.tr->rotation();
  screen->Show({300, 400, 0}, "7", Colour::White);
  Frames(5);
  EXPECT_FALSE(screenLabel.isWorld);
  EXPECT_EQ(screenLabel.tr->rotation(), before);
}

TEST_F(Labels, AMissingColourShowsWhiteAndACountBelowOneShowsNothing) {
  sf::LogCapture log;
  DamageIndicator* indicator = Indicator(sf::RenderMode::WorldSpace);
  indicator->Show({0, 0, 0}, "5", Colour::Purple);
  indicator->Show({0, 0, 0}, "5", Colour::Purple);
  // Looks at the second label, whose show logged nothing, to prove that the white fallback does
  // not depend on the message being written.
  EXPECT_EQ(indicator->damageTexts[1]->txt->color, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(log.Count("DamageIndicator: no colors entry for Purple; showing it in white"), 1u);

  DamageIndicator* none = Indicator(sf::RenderMode::WorldSpace, 0);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Error,
                           "DamageIndicator: count is 0; it must be at least 1, so no label is "
                           "shown"));
  // With an empty pool, Show has to return without picking a label, and two calls share one
  // message.
  none->Show({0, 0, 0}, "5", Colour::Red);
  none->Show({0, 0, 0}, "5", Colour::Red);
  EXPECT_EQ(log.Count("DamageIndicator: no labels to show \"5\" with"), 1u);
}

}  // namespace
}  // namespace stickfall::test
