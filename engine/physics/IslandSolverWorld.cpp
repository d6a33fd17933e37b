#include "engine/physics/IslandSolverWorld.h"

#include <algorithm>

namespace sf {
namespace {

// A joint's island is its first body's, or its second's when the first is static.
int IslandOf(const btTypedConstraint* constraint) {
  const int first = constraint->getRigidBodyA().getIslandTag();
  return first >= 0 ? first : constraint->getRigidBodyB().getIslandTag();
}

// Room for every awake ragdoll of a busy level in one step's batches (each batch holds at least
// the minimum batch size of joints and contacts, and whole islands).
constexpr int kBodies = 1024;
constexpr int kContacts = 2048;
constexpr int kJointRows = 4096;

}  // namespace

IslandSolverWorld::Solver::Solver() {
  m_tmpSolverBodyPool.reserve(kBodies);
  m_tmpSolverContactConstraintPool.reserve(kContacts);
  m_tmpSolverContactFrictionConstraintPool.reserve(kContacts * 2);
  m_tmpSolverContactRollingFrictionConstraintPool.reserve(64);
  m_tmpSolverNonContactConstraintPool.reserve(kJointRows);
  m_orderTmpConstraintPool.reserve(kContacts);
  m_orderNonContactConstraintPool.reserve(kJointRows);
  m_orderFrictionConstraintPool.reserve(kContacts * 2);
  m_tmpConstraintSizesPool.reserve(kJointRows);
}

IslandSolverWorld::IslandSolverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     Solver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  _batcher.world = this;
  _batcher.bodies.reserve(kBodies);
  _batcher.manifolds.reserve(kContacts);
  _batcher.constraints.reserve(kJointRows);
  m_sortedConstraints.reserve(kJointRows);
}

void IslandSolverWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  m_sortedConstraints.resize(m_constraints.size());
  for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
  std::sort(&m_sortedConstraints[0], &m_sortedConstraints[0] + m_sortedConstraints.size(),
            [](const btTypedConstraint* a, const btTypedConstraint* b) {
              return IslandOf(a) < IslandOf(b);
            });
  _batcher.info = &solverInfo;
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &_batcher);
  _batcher.Flush();
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void IslandSolverWorld::Batcher::processIsland(btCollisionObject** islandBodies, int numBodies,
                                               btPersistentManifold** islandManifolds,
                                               int numManifolds, int islandId) {
  btAlignedObjectArray<btTypedConstraint*>& sorted = world->m_sortedConstraints;
  if (islandId < 0) {
    // Islands not split: every joint goes with the one call.
    for (int i = 0; i < sorted.size(); ++i) constraints.push_back(sorted[i]);
  } else if (sorted.size() > 0) {
    btTypedConstraint** begin = &sorted[0];
    btTypedConstraint** end = begin + sorted.size();
    btTypedConstraint** first = std::lower_bound(
        begin, end, islandId, [](const btTypedConstraint* c, int id) { return IslandOf(c) < id; });
    for (btTypedConstraint** c = first; c != end && IslandOf(*c) == islandId; ++c) {
      constraints.push_back(*c);
    }
  }
  for (int i = 0; i < numBodies; ++i) bodies.push_back(islandBodies[i]);
  for (int i = 0; i < numManifolds; ++i) manifolds.push_back(islandManifolds[i]);
  if (constraints.size() + manifolds.size() > info->m_minimumSolverBatchSize) Flush();
}

void IslandSolverWorld::Batcher::Flush() {
  if (bodies.size() == 0 && constraints.size() == 0 && manifolds.size() == 0) return;
  world->m_constraintSolver->solveGroup(
      bodies.size() ? &bodies[0] : nullptr, bodies.size(),
      manifolds.size() ? &manifolds[0] : nullptr, manifolds.size(),
      constraints.size() ? &constraints[0] : nullptr, constraints.size(), *info,
      world->m_debugDrawer, world->getDispatcher());
  bodies.resize(0);
  manifolds.resize(0);
  constraints.resize(0);
}

}  // namespace sf
