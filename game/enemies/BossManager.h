#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/BodyPart.h"

namespace sf {
class Animator;
class Collider;
class Material;
class ObjectTemplate;
class Rigidbody;
}  // namespace sf

namespace stickfall {

class StickmanHolder;

// The components of `root`'s tree whose objects are switched on up to `root`. A creation step
// cannot ask for the active children: an object's children become active only after its own
// components were created, so at that moment every child still reads as inactive.
template <class T>
void ComponentsInOwnTree(const sf::SceneObject& root, std::vector<T*>& out) {
  out.clear();
  root.GetComponentsInChildren(out, true);
  const auto switchedOff = [&root](const T* component) {
    for (const sf::Transform* node = &component->transform(); node != nullptr;
         node = node->parent()) {
      if (!node->gameObject().activeSelf()) return true;
      if (&node->gameObject() == &root) return false;
    }
    return false;
  };
  out.erase(std::remove_if(out.begin(), out.end(), switchedOff), out.end());
}

// A large monster standing in the level until the wave wakes it: a body of holders over ragdoll
// bones, all its stickmen shown from the start. Each kind reacts to its severed parts in its own
// way; when it dies it collapses as a ragdoll, blows its last stickmen off and rides away with
// the ground.
class BossManager : public sf::Component {
 public:
  static inline sf::Ref<BossManager> scr;

  // Share of the starting stickmen that deadThresold keeps (nothing reads it yet).
  static constexpr float kDeathThresholdShare = 0.4f;
  // How long the collapse routine keeps going after the body is put on the ground.
  static constexpr double kCollapseSeconds = 5;
  // Speed given to the body's highest bone when it dies (lower bones less, by their height), away
  // from the player and a little to a side. A monster standing on its feet with its weight over
  // them balances there on its joints and never falls; this tips it over backwards, off the
  // player's path.
  static constexpr float kToppleSpeed = 4;

  sf::Material* aliveMat = nullptr;
  sf::Material* deadMat = nullptr;
  std::vector<sf::Ref<StickmanHolder>> activeStickmanList;
  sf::ObjectTemplate* prefRagdollStickman = nullptr;
  sf::Ref<sf::Animator> animator;
  bool isDead = false;

  void CalculateHealth();
  virtual void SeverBodyPart(BodyPart::PartType partType) = 0;

  int currentHealth() const { return _currentHealth; }
  int startHealth() const { return _startHealth; }
  int deadThresold() const { return _deadThresold; }
  const std::vector<BodyPart::PartType>& bodyParts() const { return _bodyParts; }
  // The body's bones as found at creation (the holders' own capsules and ragdolls come later and
  // are not among them).
  const std::vector<sf::Rigidbody*>& rbList() const { return _rbList; }
  const std::vector<sf::Collider*>& colList() const { return _colList; }

  void OnCreate() override;
  void OnStart() override;

 protected:
  virtual void SetDeathThreshold() = 0;
  void Dead();
  // The second severed part of every kind: down, and the wave stops pulling it forward.
  void GoDown();
  // A kind's answer to its n-th severed part, n counted here: with `limps`, a first severed leg
  // makes it limp on that side; the second part puts it down; the `deadAt`-th kills it; any other
  // count only logs "abartma".
  void ReactToSevered(BodyPart::PartType partType, bool limps, size_t deadAt);
  // The same for every kind: startHealth x kDeathThresholdShare, truncated.
  void SetSharedDeathThreshold();
  void SetAnimatorBool(const char* parameter, bool value);

  int _currentHealth = 0;
  int _startHealth = 0;
  int _deadThresold = 0;
  std::vector<BodyPart::PartType> _bodyParts;

 private:
  void RagdollActive(bool active);
  void Topple();
  sf::Routine delayDead();

  std::vector<sf::Rigidbody*> _rbList;
  std::vector<sf::Collider*> _colList;
};

}  // namespace stickfall
