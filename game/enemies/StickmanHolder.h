#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Collider;
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace sf

namespace stickfall {

class BodyPart;
class BossManager;

// One place for a stickman on a large monster's body. It shows its stickman from the start; the
// stickman dies once, pays its coins, falls as the holder's ragdoll and counts against the
// holder's body parts.
class StickmanHolder : public sf::Component {
 public:
  static constexpr int kCoins = 10;

  sf::Ref<BossManager> bossManager;  // set by the monster at its creation
  sf::Ref<sf::MeshRenderer> renderer;
  sf::Ref<sf::Collider> collider;  // a trigger capsule added at set-up; projectiles strike it
  sf::Material* aliveMat = nullptr;
  sf::Material* deadMat = nullptr;
  sf::Ref<sf::SceneObject> ragdollStickman;

  bool isDead() const { return _isDead; }
  // The first part that listed it; nullptr when none did.
  BodyPart* bodyPart() const;
  // Every part that lists it (its own subtree's and any that names it in additionalList): its
  // death counts against each.
  const std::vector<sf::Ref<BodyPart>>& bodyParts() const { return _myBodyParts; }

  // The stickman's death; a second call does nothing. removeList: leave the monster's list of
  // live stickmen; explode: the ragdoll is thrown (the monster's own death).
  void Dead(bool removeList, bool explode);
  // A part lists this holder; a part that already did is not added again.
  void Init(BodyPart* bodyPart);

  void OnCreate() override;
  void OnStart() override { Init(); }

 private:
  void Init();
  void InstantiateStickman();
  void ChangeMat(bool alive);

  std::vector<sf::Ref<BodyPart>> _myBodyParts;
  bool _isDead = false;
};

}  // namespace stickfall
