#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Collider;
class Material;
class Rigidbody;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace sf

namespace stickfall {

// A platform of the scrolling ground as a dead body sees it: the platform (its world z and its z
// scale give the stretch of ground it covers) and the point riders are attached to.
struct RidePlatform {
  const sf::Transform* platform = nullptr;
  sf::Transform* parentPoint = nullptr;
};

// The riding point of the platform whose stretch along z (its centre, half its z scale either
// side) contains `at`; nullptr when none does. Riding the first platform wherever it is would make
// a body jump ahead when that platform is recycled to the far end.
sf::Transform* PlatformUnder(std::span<const RidePlatform> platforms, const glm::vec3& at);

// The riding point of the endless ground's platform under `at` (InfinityEnviorement.scr's row,
// by the same rule as PlatformUnder); nullptr with no ground or no platform there.
sf::Transform* GroundPlatformUnder(const glm::vec3& at);

// The jointed body a dead stickman falls as. Its holder keeps it hidden as a child, kinematic and
// without colliders, until the stickman dies; then it is released, turns grey after half a
// second, rides the ground under it and is switched off nine seconds later. Within a level it
// falls only once; a copy from the wave's pool (WavePool) goes back to the pool when the level
// ends, put back as it was made, and a later level's stickman falls as it again.
class StickmanRagdoll : public sf::Component {
 public:
  // Where released ragdolls are thrown from: the wave controller's object, set by the wave. With
  // none, a release never throws.
  static inline sf::Ref<sf::SceneObject> explosionCentre;
  // The riding point under a world position, or nullptr: the endless ground's, unless a test
  // lays out its own.
  static inline sf::Transform* (*groundUnder)(const glm::vec3& at) = &GroundPlatformUnder;

  sf::Ref<sf::SkinnedMeshRenderer> renderer;
  sf::Material* startMat = nullptr;
  sf::Material* greyMat = nullptr;
  sf::Ref<sf::Rigidbody> hips;

  static constexpr float kExplosionStrength = 150;
  static constexpr float kExplosionRadius = 5;
  static constexpr float kExplosionUpwards = -1;
  static constexpr float kDownForce = 200;
  static constexpr double kGreyAfter = 0.5;
  static constexpr double kGoneAfterGrey = 9;
  // Sideways speed, at most, of the push every release gets. Dropped exactly upright, a ragdoll
  // falls within one plane and can balance on its side with its limbs raised, jittering awake for
  // ever; a few hundredths of a unit a second out of that plane lets it tip over and sleep.
  static constexpr float kNudge = 0.05f;
  // Ragdolls the physics world keeps room for, falling at once: a large monster's fall releases
  // every stickman left on it. Each ragdoll made asks for this many of its own bodies, colliders
  // and joints, so the frame in which they are released builds nothing.
  static constexpr int kPooled = 200;
  // A dead body that has come to rest on the ground is frozen where it lies: kinematic, its
  // colliders off, it rides the platform as a plain figure until it goes. Left physical, the
  // platform carrying it moves its bodies every step and wakes them, so each body lying on the
  // ground cost a full simulation for all of its nine seconds. Resting means every bone slower
  // than these, looked at every kSettleCheck seconds once it is grey. A thin forearm lying on
  // the ground rocks at up to about 1.6 rad/s without going anywhere: a lower spin bound left such
  // bodies simulated (and never asleep) for their whole nine seconds. Looked at often, and
  // frozen once resting at three looks in a row: every step a resting body waits for the next
  // look costs a full simulation of it, and a field of corpses comes to rest over about a second.
  // Three looks span 0.1 s; a body thrown straight up is slower than kRestingSpeed for
  // 2 x 0.3 / 9.81 = 0.061 s at the top of its climb, and two looks 0.05 s apart could both fall
  // in it and freeze the body in the air.
  static constexpr float kRestingSpeed = 0.3f;
  static constexpr float kRestingSpin = 2.5f;
  static constexpr double kSettleCheck = 0.05;
  static constexpr int kRestingLooks = 3;

  // A body let go without a throw falls as it hung: gravity moves every bone alike, so nothing in
  // it bends or turns until it meets the ground, and simulating its bones and joints on the way
  // down (a third of a dead stickman's simulated time on a boss level) changes nothing that shows.
  // It is moved as one piece, its bones kept as they hung, until its lowest point is within this
  // (plus three steps of its fall) of the surface under it, and handed to the simulation there
  // with the speed it fell at.
  static constexpr float kHandOverAbove = 0.1f;
  // How far below the hips a surface to fall onto is looked for.
  static constexpr float kGroundSearch = 100;

  // The stickman's death: detached keeping its world pose, made active and physical, nudged, and
  // thrown from the wave's position when `explode` (within kExplosionRadius only). Not thrown and
  // above the ground, it first falls as one piece (kHandOverAbove).
  void Active(bool explode);
  // Still falling as one piece: its bones are not simulated yet.
  bool dropping() const { return _dropping; }
  void ChangeMat(sf::Material* material);

  const std::vector<sf::Rigidbody*>& rbList() const { return _rbList; }
  const std::vector<sf::Collider*>& colList() const { return _colList; }

  void OnCreate() override;
  void OnPhysicsStep() override;
  // Switched off mid-fall (its nine seconds are over, or its wave is gone): nothing falls on.
  void OnDisable() override { _dropping = false; }

 private:
  void RagdollActive(bool active);
  void SetPhysical(bool physical);
  void HandOver();
  // The world height of the lowest point of its colliders, as they are placed now.
  float LowestPoint() const;
  // The height of the first solid collider (no trigger) it would land on straight below its
  // hips, on a layer its bones meet; false when there is none within kGroundSearch.
  bool SurfaceBelow(float& height) const;
  sf::Routine delayDead();
  bool Resting() const;
  void Freeze();

  std::vector<sf::Rigidbody*> _rbList;
  std::vector<sf::Collider*> _colList;
  bool _dropping = false;
  glm::vec3 _dropVelocity{0};
  glm::vec3 _nudge{0};  // given to the hips when the simulation takes the body over
  float _surface = 0;   // the height it falls onto
};

}  // namespace stickfall
