#pragma once

// Internal to engine/physics: included by PhysicsWorld.cpp (and SolverPassTest) only, so Bullet
// stays out of every header the game sees.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace sf {

// The dynamics world with these changes to how it hands islands to the solver:
// - an island's joints are found by a binary search in the joints sorted by island, where the
//   stock path scans every joint of the world for every awake island (100 awake ragdolls with
//   10 joints each cost 100 scans of 1000 joints per step);
// - the solver and the batch arrays start with room for a field of ragdolls, so a step that
//   wakes more of them than ever before still allocates nothing.
// - no continuous collision: no body sets a motion threshold, so nothing is predicted for it,
//   and a body's bounds are not widened over its predicted place (nor that place predicted);
// - sleeping bodies are neither damped nor predicted, and sleeping islands' joints are not sorted,
//   so a field of ragdolls at rest costs little more than the island building.
// - after a step moves the bodies, the awake joints' bodies are moved back onto their joints
//   (SwingTwistConstraint::Project), where a velocity solver of four passes leaves them apart.
// Islands are still gathered into batches of at least the solver info's minimum batch size.
class IslandSolverWorld : public btDiscreteDynamicsWorld {
 public:
  // Reserves the scratch pools of Bullet's solver, which it otherwise grows step by step, and
  // warm-starts the rows of our joints (SwingTwistConstraint) with what they applied in the
  // last step: Bullet does so for contacts only.
  class Solver : public btSequentialImpulseConstraintSolver {
   public:
    Solver();

   protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& info) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;
    // One pass over every row: Bullet's own pass, with each row solved in place instead of
    // through a call by pointer per row (and Bullet's no-op pass over our joints skipped). The
    // same arithmetic in the same order, so the bodies move exactly as before; modes this game
    // never sets (random order, contacts and friction interleaved, rolling friction) take
    // Bullet's path.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;
  };

  IslandSolverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, Solver* solver,
                    btCollisionConfiguration* configuration);

  void solveConstraints(btContactSolverInfo& solverInfo) override;
  // Moves the bodies, then brings the awake joints' bodies back onto their joints.
  void integrateTransforms(btScalar timeStep) override;
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  // Brings every awake object's bounds up to date after a step, for the queries that follow. Until
  // the next step moves anything (MovedSince), that step need not make them again.
  void RefreshBounds() {
    btDiscreteDynamicsWorld::updateAabbs();
    _boundsFresh = true;
  }
  // Something woke or turned a body since RefreshBounds: the next step makes the bounds itself.
  void MovedSince() { _boundsFresh = false; }
  void updateAabbs() override;
  // The joints the last step solved and brought back together.
  int steppedJoints() const { return m_sortedConstraints.size(); }

 private:
  struct Batcher : btSimulationIslandManager::IslandCallback {
    IslandSolverWorld* world = nullptr;
    btContactSolverInfo* info = nullptr;
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;
    btAlignedObjectArray<btTypedConstraint*> constraints;
    void processIsland(btCollisionObject** islandBodies, int numBodies,
                       btPersistentManifold** islandManifolds, int numManifolds,
                       int islandId) override;
    void Flush();
  };

  Batcher _batcher;
  bool _boundsFresh = false;
};

}  // namespace sf
