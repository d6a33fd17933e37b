#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyController.h"
#include "game/shooting/AimManager.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/Health.h"
#include "game/shooting/PlayerController.h"
#include "game/shooting/Projectile.h"
#include "tests/support/PlayFixture.h"

namespace stickfall::test {
namespace {

// The shipped scenes, started as the executable starts them: press start, then hold and drag.
class ShootPhase : public PlayFixture {
 protected:
  std::vector<Projectile*> Flying() {
    std::vector<Projectile*> flying;
    for (const auto& object : engine.objects()) {
      Projectile* p = object->GetComponent<Projectile>();
      if (p != nullptr && p->inFlight() && &object->scene() == &engine.scenes.activeScene()) {
        flying.push_back(p);
      }
    }
    return flying;
  }
};

TEST_F(ShootPhase, HoldingAndDraggingFiresFromTheBarrelAtTheAimPointAndDamagesWhatItHits) {
  StartLevel();
  PlayerController* player = PlayerController::scr.Get();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->weapon(), nullptr);
  // A crate with hit points in the middle of the screen, where the drag takes the marker.
  const sf::Camera* camera = sf::Camera::main();
  ASSERT_NE(camera, nullptr);
  sf::SceneObject* crate = engine.CreateObject("Crate");
  crate->transform().SetPosition({0, 1.5f, 15});
  crate->AddComponent<sf::BoxCollider>()->size = {3, 3, 3};
  Health* health = crate->AddComponent<Health>();
  health->InitializeHealth(100);

  const glm::vec2 centre = glm::vec2(camera->WorldToScreenPoint({0, 1.5f, 15}));
  const glm::vec2 marker = glm::vec2(AimManager::scr->transform().position());
  // A drag moves the marker by pixels x mulX x sens x aim speed: aim the drag so it ends there.
  const float scale = DragScale();
  const glm::vec2 from(360, 400);
  const uint64_t at = engine.time.frameCount();
  script.Down(at, from);
  script.Move(at + 2, from + (centre - marker) / scale * 0.5f);
  script.Move(at + 4, from + (centre - marker) / scale);
  Frames(8);
  EXPECT_NEAR(AimManager::scr->transform().position().x, centre.x, 2);
  EXPECT_NEAR(AimManager::scr->transform().position().y, centre.y, 2);
  const glm::vec3 hitPoint = AimManager::scr->hitPoint;
  EXPECT_NEAR(hitPoint.z, 13.5f, 0.01f) << "the ray meets the crate's front face";

  std::vector<Projectile*> flying;
  for (int i = 0; i < 60 && flying.empty(); ++i) {  // the first weapon fires every half second
    Frames(1);
    flying = Flying();
  }
  ASSERT_FALSE(flying.empty());
  Frames(3);  // a few steps out of the barrel
  const glm::vec3 barrel = player->weapon()->barrelPoint->transform().position();
  const Projectile* shot = flying.front();
  // On its way from the barrel: its direction is the aim direction (measured from the origin).
  const glm::vec3 travelled = glm::normalize(shot->transform().position() - barrel);
  EXPECT_GT(glm::dot(travelled, glm::normalize(hitPoint - barrel)), 0.99f);
  EXPECT_GT(glm::dot(travelled, glm::normalize(player->transform().forward())), 0.9f)
      << "the avatar turned to aim";

  Frames(60);
  EXPECT_LT(health->currentHealth(), 100);
  script.Up(engine.time.frameCount(), from);
  Frames(2);
  EXPECT_FALSE(player->weapon()->canAttack);
}

// The large title over the merge board would cover a tall monster's head: once the ride starts
// it gives way to a small one in the coin row, still naming the level.
TEST_F(ShootPhase, TheRideMovesTheLevelTitleIntoTheCoinRow) {
  Boot();
  sf::SceneObject* title = Find("Canvas/pan_safeArea/Level/Caption");
  sf::SceneObject* small = Find("Canvas/pan_safeArea/Level/Ride Caption");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(title->activeInHierarchy());
  EXPECT_FALSE(small->activeInHierarchy());
  EXPECT_EQ(title->GetComponent<sf::Text>()->text, "LEVEL 1");
  TapStart();
  EXPECT_FALSE(title->activeInHierarchy());
  ASSERT_TRUE(small->activeInHierarchy());
  EXPECT_EQ(small->GetComponent<sf::Text>()->text, "LEVEL 1");
  glm::vec3 corners[4];
  small->GetComponent<sf::RectTransform>()->GetWorldCorners(corners);
  EXPECT_GT(corners[0].x, session.screen.width() * 0.5f) << "on the right, clear of the centre";
}

// Far more than one supply of shots from the fastest gun: it is still firing at the end.
TEST_F(ShootPhase, AMinigunHeldForOverFiveHundredShotsIsStillFiring) {
  StartLevel();
  // A minute of fire, whatever the level's monsters would do meanwhile (reach the avatar, or die
  // and win): the wave and its monsters are put away.
  if (EnemyController* wave = EnemyController::scr.Get()) wave->gameObject().SetActive(false);
  PlayerController* player = PlayerController::scr.Get();
  player->weaponUpgrade.ChangeWeapon(5);
  AmmoStorage* storage = player->weapon()->ammoStorage();
  ASSERT_NE(storage, nullptr);
  script.Down(engine.time.frameCount(), {360, 400});
  int reloads = storage->reloadCount();
  Seconds(60);  // 0.08 s a shot: about 700 shots
  const int magazines = storage->reloadCount() - reloads;
  EXPECT_GT(magazines * storage->_reloadBulletCount, 600);
  const int before = storage->bulletIndex();
  const int reloadsBefore = storage->reloadCount();
  Seconds(0.5);
  EXPECT_TRUE(storage->bulletIndex() != before || storage->reloadCount() != reloadsBefore);
  EXPECT_FALSE(Flying().empty());
}

}  // namespace
}  // namespace stickfall::test
