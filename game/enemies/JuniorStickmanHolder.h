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

class BigBoss;
class BodyPartJunior;
class JuniorBoss;

// One place for a stickman on a junior or big boss. Hidden and free until a runner claims it and
// arrives; then it shows its stickman, which the player shoots: the stickman dies once, pays its
// coins, falls as the holder's ragdoll and counts against the holder's body parts.
class JuniorStickmanHolder : public sf::Component {
 public:
  static constexpr int kCoins = 10;
  static constexpr float kJuniorRagdollScale = 0.4f;
  static constexpr float kBigRagdollScale = 0.5f;

  sf::Ref<BigBoss> bigBoss;        // owner on a big boss
  sf::Ref<JuniorBoss> juniorBoss;  // owner on a junior boss
  sf::Ref<sf::MeshRenderer> renderer;
  sf::Ref<sf::Collider> collider;
  sf::Material* aliveMat = nullptr;
  sf::Material* deadMat = nullptr;
  bool isBusy = false;  // claimed by a runner; never free again
  sf::Ref<sf::SceneObject> ragdollStickman;

  bool isDead() const { return _isDead; }
  // The first part that lists the holder (nullptr for none).
  BodyPartJunior* bodyPart() const;
  // Every part that lists it, in the order they did; a death is told to each.
  const std::vector<sf::Ref<BodyPartJunior>>& bodyParts() const { return _myBodyParts; }

  // Makes the ragdoll ahead of play, so starting a boss mid-level copies no template. The owner
  // must be set; Init makes one itself when this was not called.
  void PrepareStickman();
  // Called by the owning boss's set-up: materials, layer, ragdoll, then hidden.
  void Init();
  // A runner arrived: the stickman shows and becomes a target.
  void Active();
  // The stickman's death; a second call does nothing. removeList: leave the owner's list of live
  // stickmen; explode: the ragdoll is thrown (the owner's own death).
  void Dead(bool removeList, bool explode);
  // A part lists this holder; a part listing it twice still counts it once.
  void InitBody(BodyPartJunior* bodyPart);

 private:
  void InstantiateStickman();
  void ChangeMat(bool alive);
  sf::Material* OwnerMaterial() const;

  std::vector<sf::Ref<BodyPartJunior>> _myBodyParts;
  bool _isDead = false;
};

}  // namespace stickfall
