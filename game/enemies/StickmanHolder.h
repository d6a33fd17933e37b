#pragma once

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
// holder's body part.
class StickmanHolder : public sf::Component {
 public:
  sf::Ref<BossManager> bossManager;  // set by the monster at its creation
  sf::Ref<sf::MeshRenderer> renderer;
  sf::Ref<sf::Collider> collider;  // a trigger capsule added at set-up; projectiles strike it
  sf::Material* aliveMat = nullptr;
  sf::Material* deadMat = nullptr;
  sf::Ref<sf::SceneObject> ragdollStickman;

  bool isDead() const { return _isDead; }
  BodyPart* bodyPart() const;

  // The stickman's death; a second call does nothing. removeList: leave the monster's list of
  // live stickmen; explode: the ragdoll is thrown (the monster's own death).
  void Dead(bool removeList, bool explode);
  void Init(BodyPart* bodyPart);

  void OnCreate() override;
  void OnStart() override { Init(); }

 private:
  void Init();
  void InstantiateStickman();
  void ChangeMat(bool alive);

  sf::Ref<BodyPart> _myBodyPart;
  bool _isDead = false;
};

}  // namespace stickfall
