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

class BigBoss;
class BodyPartJunior;
class JuniorBoss;

// One place for a stickman on a junior or big boss. Hidden and free until a runner claims it and
// arrives; then it shows its stickman, which the player shoots: the stickman dies once, pays its
// coins, falls as the holder's ragdoll and counts against the holder's body part.
class JuniorStickmanHolder : public sf::Component {
 public:
  sf::Ref<BigBoss> bigBoss;        // owner on a big boss
  sf::Ref<JuniorBoss> juniorBoss;  // owner on a junior boss
  sf::Ref<sf::MeshRenderer> renderer;
  sf::Ref<sf::Collider> collider;
  sf::Material* aliveMat = nullptr;
  sf::Material* deadMat = nullptr;
  bool isBusy = false;  // claimed by a runner; never free again
  sf::Ref<sf::SceneObject> ragdollStickman;

  bool isDead() const { return _isDead; }
  BodyPartJunior* bodyPart() const;

  // Called by the owning boss's set-up: materials, layer, ragdoll, then hidden.
  void Init();
  // A runner arrived: the stickman shows and becomes a target.
  void Active();
  // The stickman's death; a second call does nothing. removeList: leave the owner's list of live
  // stickmen; explode: the ragdoll is thrown (the owner's own death).
  void Dead(bool removeList, bool explode);
  void InitBody(BodyPartJunior* bodyPart);

 private:
  void InstantiateStickman();
  void ChangeMat(bool alive);

  sf::Ref<BodyPartJunior> _myBodyPart;
  bool _isDead = false;
};

}  // namespace stickfall
