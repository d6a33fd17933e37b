#pragma once

// Internal to engine/physics: included by PhysicsWorld.cpp only, so Bullet stays out of every
// header the game sees.

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace sf {

// Contacts between a capsule and a box in closed form. Ragdoll bones are capsules and the
// ground is a box; the general convex test (an iterative search that finds one point per step
// and builds a lying bone's second point over later steps) was most of a tumbling ragdoll
// field's collision time.
//
// The capsule is its segment grown by its radius, so the contacts come from the segment's
// signed distance to the box: one at each end of the segment that is near the box, and where
// the segment comes closest when that is deeper than both ends (a bone across an edge or a
// beam: one point, or the two ends of the stretch that lies on the face).
// A lying bone gets both its points in the first step it lands.
class CapsuleBoxAlgorithm : public btCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* box,
                      bool boxFirst);
  ~CapsuleBoxAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Registered for (capsule, box) and, with boxFirst, for (box, capsule).
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    bool boxFirst = false;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  btPersistentManifold* _manifold = nullptr;
  bool _boxFirst;
};

}  // namespace sf
