#include "engine/physics/IslandSolverWorld.h"

#include <algorithm>
#include <vector>

#include "engine/physics/SwingTwistConstraint.h"

namespace sf {
namespace {

// A joint's island is its first body's, or its second's when the first is static.
int IslandOf(const btTypedConstraint* constraint) {
  const int first = constraint->getRigidBodyA().getIslandTag();
  return first >= 0 ? first : constraint->getRigidBodyB().getIslandTag();
}

// A joint takes part in a step while one of its bodies moves by the simulation: dynamic and awake.
// A kinematic body counts as awake always, and a joint between two of them, or between one and a
// sleeping body, would only be sorted and scanned for nothing.
bool Moving(const btRigidBody& body) {
  return !body.isStaticOrKinematicObject() && body.isActive();
}

// Room for every awake ragdoll of a busy level in one step's batches (each batch holds at least
// the minimum batch size of joints and contacts, and whole islands).
constexpr int kBodies = 1024;
constexpr int kContacts = 2048;
constexpr int kJointRows = 4096;
// Overlapping pairs of the broad phase: a field of falling ragdolls beside walking monsters makes
// over a thousand (each bone's against the ground, the monsters' and the props'), and Bullet's
// pair cache grows its array and hash table the first time a step needs more.
constexpr int kPairs = 4096;

// Makes the pair cache's array and hash table as large as `count` pairs need. Bullet offers no
// way to size them, so this adds as many pairs of stand-in proxies and takes them out again;
// neither shrinks.
void RoomForPairs(btOverlappingPairCache& cache, int count) {
  std::vector<btBroadphaseProxy> standIns(static_cast<size_t>(count) + 1);
  for (size_t i = 0; i < standIns.size(); ++i) {
    standIns[i].m_uniqueId = -1 - static_cast<int>(i);  // apart from every real proxy's
    standIns[i].m_collisionFilterGroup = standIns[i].m_collisionFilterMask = -1;
  }
  btOverlapFilterCallback* filter = cache.getOverlapFilterCallback();
  cache.setOverlapFilterCallback(nullptr);
  for (int i = 1; i <= count; ++i) cache.addOverlappingPair(&standIns[0], &standIns[i]);
  for (int i = 1; i <= count; ++i) cache.removeOverlappingPair(&standIns[0], &standIns[i], nullptr);
  cache.setOverlapFilterCallback(filter);
}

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

// Bullet's conversion, with our joints' rows written by the joints themselves (and warm-started).
void IslandSolverWorld::Solver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                              const btContactSolverInfo& info) {
  m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
  int total = 0;
  for (int i = 0; i < numConstraints; ++i) {
    btTypedConstraint& constraint = *constraints[i];
    constraint.buildJacobian();
    constraint.internalSetAppliedImpulse(0);
    if (btJointFeedback* feedback = constraint.getJointFeedback()) {
      feedback->m_appliedForceBodyA.setZero();
      feedback->m_appliedTorqueBodyA.setZero();
      feedback->m_appliedForceBodyB.setZero();
      feedback->m_appliedTorqueBodyB.setZero();
    }
    btTypedConstraint::btConstraintInfo1& rows = m_tmpConstraintSizesPool[i];
    if (constraint.isEnabled()) {
      constraint.getInfo1(&rows);
    } else {
      rows.m_numConstraintRows = 0;
      rows.nub = 0;
    }
    total += rows.m_numConstraintRows;
  }
  m_tmpSolverNonContactConstraintPool.resizeNoInitialize(total);
  int row = 0;
  for (int i = 0; i < numConstraints; ++i) {
    const btTypedConstraint::btConstraintInfo1& rows = m_tmpConstraintSizesPool[i];
    if (rows.m_numConstraintRows == 0) continue;
    btTypedConstraint& constraint = *constraints[i];
    const int idA = getOrInitSolverBody(constraint.getRigidBodyA(), info.m_timeStep);
    const int idB = getOrInitSolverBody(constraint.getRigidBodyB(), info.m_timeStep);
    btSolverConstraint* first = &m_tmpSolverNonContactConstraintPool[row];
    if (constraint.getConstraintType() == MAX_CONSTRAINT_TYPE) {
      const int iterations = constraint.getOverrideNumSolverIterations() > 0
                                 ? constraint.getOverrideNumSolverIterations()
                                 : info.m_numIterations;
      m_maxOverrideNumSolverIterations = std::max(m_maxOverrideNumSolverIterations, iterations);
      static_cast<SwingTwistConstraint&>(constraint)
          .WriteRows(first, m_tmpSolverBodyPool[idA], m_tmpSolverBodyPool[idB], idA, idB, info,
                     iterations);
    } else {
      convertJoint(first, &constraint, rows, idA, idB, info);
    }
    row += rows.m_numConstraintRows;
  }
}

btScalar IslandSolverWorld::Solver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies,
                                                                  int numBodies,
                                                                  const btContactSolverInfo& info) {
  // Rows of one joint lie together, in the order it wrote them.
  const int rows = m_tmpSolverNonContactConstraintPool.size();
  for (int j = 0; j < rows;) {
    auto* constraint = static_cast<btTypedConstraint*>(
        m_tmpSolverNonContactConstraintPool[j].m_originalContactPoint);
    if (constraint->getConstraintType() != MAX_CONSTRAINT_TYPE) {
      ++j;
      continue;
    }
    auto& joint = *static_cast<SwingTwistConstraint*>(constraint);
    joint.KeepImpulses(&m_tmpSolverNonContactConstraintPool[j]);
    j += joint.rowCount();
  }
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies,
                                                                            info);
}

namespace {

// One body's velocity change from a row's impulse `delta`: along the row's linear part `normal`
// (through the body's inverse mass and linear factor) and its angular part `spin` (through the
// angular factor), each product in the order Bullet's row solver builds it.
[[gnu::always_inline]] inline void Push(btSolverBody& body, const btVector3& normal,
                                        const btVector3& spin, btScalar delta) {
  btVector3& linearV = body.internalGetDeltaLinearVelocity();
  btVector3& angularV = body.internalGetDeltaAngularVelocity();
  const btVector3& mass = body.internalGetInvMass();
  const btVector3& linear = body.m_linearFactor;
  const btVector3& angular = body.m_angularFactor;
  linearV.setValue(linearV.x() + normal.x() * mass.x() * delta * linear.x(),
                   linearV.y() + normal.y() * mass.y() * delta * linear.y(),
                   linearV.z() + normal.z() * mass.z() * delta * linear.z());
  angularV.setValue(angularV.x() + spin.x() * (delta * angular.x()),
                    angularV.y() + spin.y() * (delta * angular.y()),
                    angularV.z() + spin.z() * (delta * angular.z()));
}

// The two bodies' velocity changes along a row, the row's impulse clamped to its bounds and
// applied: Bullet's scalar row solver written out, each product and sum in the order of its own
// build (a dot product (x + y) + z, the linear change ((n * 1/m) * impulse) * factor, the angular
// one component * (impulse * factor)), so that every velocity comes out to the bit. Returns what
// Bullet's returns for the pass's residual. `upper`: the row has an upper bound (a contact's
// normal row has none).
template <bool upper>
[[gnu::always_inline]] inline btScalar SolveRow(btSolverBody& a, btSolverBody& b,
                                                btSolverConstraint& c) {
  const btVector3& n1 = c.m_contactNormal1;
  const btVector3& r1 = c.m_relpos1CrossNormal;
  const btVector3& n2 = c.m_contactNormal2;
  const btVector3& r2 = c.m_relpos2CrossNormal;
  btVector3& linearA = a.internalGetDeltaLinearVelocity();
  btVector3& angularA = a.internalGetDeltaAngularVelocity();
  btVector3& linearB = b.internalGetDeltaLinearVelocity();
  btVector3& angularB = b.internalGetDeltaAngularVelocity();
  const btScalar applied = c.m_appliedImpulse;
  btScalar delta = c.m_rhs - applied * c.m_cfm;
  // The world's fixed body (the ground's side of a contact) never changes its velocity: its
  // terms are zeros, which change no velocity either (see SolveJointRow).
  if (a.m_originalBody != nullptr) {
    const btScalar alongA = (n1.x() * linearA.x() + n1.y() * linearA.y()) + n1.z() * linearA.z();
    const btScalar turnA = (r1.x() * angularA.x() + r1.y() * angularA.y()) + r1.z() * angularA.z();
    delta -= (alongA + turnA) * c.m_jacDiagABInv;
  }
  if (b.m_originalBody != nullptr) {
    const btScalar alongB = (n2.x() * linearB.x() + n2.y() * linearB.y()) + n2.z() * linearB.z();
    const btScalar turnB = (r2.x() * angularB.x() + r2.y() * angularB.y()) + r2.z() * angularB.z();
    delta -= (alongB + turnB) * c.m_jacDiagABInv;
  }
  const btScalar sum = applied + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (upper && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - applied;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  if (a.m_originalBody != nullptr) Push(a, n1, c.m_angularComponentA, delta);
  if (b.m_originalBody != nullptr) Push(b, n2, c.m_angularComponentB, delta);
  return static_cast<btScalar>(static_cast<double>(delta) *
                               (1.0 / static_cast<double>(c.m_jacDiagABInv)));
}

// The same for a row of our joints (SwingTwistConstraint::WriteRows) between bodies free to move
// and turn every way: an anchor's row along world axis `axis` (its linear parts that axis and its
// opposite) or, with `axis` < 0, a limit's row (no linear part). The terms left out are products
// with a zero or a one: each would add a zero to a velocity change, or multiply by one, and a
// velocity change never holds a negative zero (it starts at zero and is only added to), so
// every velocity comes out as from SolveRow. An anchor's row has no bounds.
[[gnu::always_inline]] inline btScalar SolveJointRow(btSolverBody& a, btSolverBody& b,
                                                     btSolverConstraint& c, int axis) {
  const btVector3& r1 = c.m_relpos1CrossNormal;
  const btVector3& r2 = c.m_relpos2CrossNormal;
  btVector3& linearA = a.internalGetDeltaLinearVelocity();
  btVector3& angularA = a.internalGetDeltaAngularVelocity();
  btVector3& linearB = b.internalGetDeltaLinearVelocity();
  btVector3& angularB = b.internalGetDeltaAngularVelocity();
  const btScalar applied = c.m_appliedImpulse;
  btScalar delta = c.m_rhs - applied * c.m_cfm;
  const btScalar turnA = (r1.x() * angularA.x() + r1.y() * angularA.y()) + r1.z() * angularA.z();
  const btScalar turnB = (r2.x() * angularB.x() + r2.y() * angularB.y()) + r2.z() * angularB.z();
  if (axis >= 0) {
    delta -= (linearA[axis] + turnA) * c.m_jacDiagABInv;
    delta -= (turnB - linearB[axis]) * c.m_jacDiagABInv;
    c.m_appliedImpulse = applied + delta;
  } else {
    delta -= turnA * c.m_jacDiagABInv;
    delta -= turnB * c.m_jacDiagABInv;
    const btScalar sum = applied + delta;
    if (sum < c.m_lowerLimit) {
      delta = c.m_lowerLimit - applied;
      c.m_appliedImpulse = c.m_lowerLimit;
    } else if (sum > c.m_upperLimit) {
      delta = c.m_upperLimit - applied;
      c.m_appliedImpulse = c.m_upperLimit;
    } else {
      c.m_appliedImpulse = sum;
    }
  }
  if (a.m_originalBody != nullptr) {
    if (axis >= 0) linearA[axis] += a.internalGetInvMass()[axis] * delta;
    const btVector3& spin = c.m_angularComponentA;
    angularA.setValue(angularA.x() + spin.x() * delta, angularA.y() + spin.y() * delta,
                      angularA.z() + spin.z() * delta);
  }
  if (b.m_originalBody != nullptr) {
    if (axis >= 0) linearB[axis] -= b.internalGetInvMass()[axis] * delta;
    const btVector3& spin = c.m_angularComponentB;
    angularB.setValue(angularB.x() + spin.x() * delta, angularB.y() + spin.y() * delta,
                      angularB.z() + spin.z() * delta);
  }
  return static_cast<btScalar>(static_cast<double>(delta) *
                               (1.0 / static_cast<double>(c.m_jacDiagABInv)));
}

// The pass's residual: the largest squared row residual (Bullet's btMax, NaN handling included).
[[gnu::always_inline]] inline void Widest(btScalar& most, btScalar residual) {
  const btScalar squared = residual * residual;
  most = most > squared ? most : squared;
}

}  // namespace

btScalar IslandSolverWorld::Solver::solveSingleIteration(
    int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
    int numManifolds, btTypedConstraint** constraints, int numConstraints,
    const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  if ((info.m_solverMode &
       (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) != 0 ||
      m_tmpSolverContactRollingFrictionConstraintPool.size() > 0) {
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
        debugDrawer);
  }
  btScalar most = 0;
  btSolverBody* solverBodies = m_tmpSolverBodyPool.size() > 0 ? &m_tmpSolverBodyPool[0] : nullptr;
  const int jointRows = m_tmpSolverNonContactConstraintPool.size();
  for (int j = 0; j < jointRows; ++j) {
    btSolverConstraint& row =
        m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
    if (iteration >= row.m_overrideNumSolverIterations) continue;
    btSolverBody& a = solverBodies[row.m_solverBodyIdA];
    btSolverBody& b = solverBodies[row.m_solverBodyIdB];
    const int shape = row.m_frictionIndex;
    Widest(most, shape == SwingTwistConstraint::kGenericRow
                     ? SolveRow<true>(a, b, row)
                     : SolveJointRow(a, b, row, SwingTwistConstraint::AxisOf(shape)));
  }
  if (iteration >= info.m_numIterations) return most;
  // Bullet's pass over the joints' own solve, which ours leave empty: only other joints take it.
  for (int j = 0; j < numConstraints; ++j) {
    btTypedConstraint& constraint = *constraints[j];
    if (constraint.getConstraintType() == MAX_CONSTRAINT_TYPE || !constraint.isEnabled()) continue;
    const int idA = getOrInitSolverBody(constraint.getRigidBodyA(), info.m_timeStep);
    const int idB = getOrInitSolverBody(constraint.getRigidBodyB(), info.m_timeStep);
    constraint.solveConstraintObsolete(m_tmpSolverBodyPool[idA], m_tmpSolverBodyPool[idB],
                                       info.m_timeStep);
  }
  // Contacts' normal rows, then their friction within the normal impulse each carries now.
  const int contactRows = m_tmpSolverContactConstraintPool.size();
  for (int j = 0; j < contactRows; ++j) {
    btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
    Widest(most, SolveRow<false>(solverBodies[row.m_solverBodyIdA],
                                 solverBodies[row.m_solverBodyIdB], row));
  }
  const int frictionRows = m_tmpSolverContactFrictionConstraintPool.size();
  for (int j = 0; j < frictionRows; ++j) {
    btSolverConstraint& row =
        m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
    const btScalar normal = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
    if (!(normal > btScalar(0))) continue;
    row.m_lowerLimit = -(row.m_friction * normal);
    row.m_upperLimit = row.m_friction * normal;
    Widest(most, SolveRow<true>(solverBodies[row.m_solverBodyIdA],
                                solverBodies[row.m_solverBodyIdB], row));
  }
  return most;
}

IslandSolverWorld::IslandSolverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     Solver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  _batcher.world = this;
  _batcher.bodies.reserve(kBodies);
  _batcher.manifolds.reserve(kContacts);
  _batcher.constraints.reserve(kJointRows);
  m_sortedConstraints.reserve(kJointRows);
  RoomForPairs(*broadphase->getOverlappingPairCache(), kPairs);
  // No continuous collision (no body asks for it): Bullet would still widen every awake body's
  // bounds over the place it is predicted to reach before the solve, making a second set of
  // bounds and pairs that no contact comes from (contacts are found where the bodies are).
  getDispatchInfo().m_useContinuous = false;
}

void IslandSolverWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  // Islands are built first: building them wakes every body of an island in which one is awake,
  // and only then is it known which joints take part. Joints of sleeping islands are left out
  // of the sort, so a field of sleeping ragdolls sorts nothing.
  islands.buildIslands(getDispatcher(), this);
  m_sortedConstraints.resize(0);
  for (int i = 0; i < m_constraints.size(); ++i) {
    btTypedConstraint* constraint = m_constraints[i];
    if (Moving(constraint->getRigidBodyA()) || Moving(constraint->getRigidBodyB())) {
      m_sortedConstraints.push_back(constraint);
    }
  }
  if (m_sortedConstraints.size() > 1) {
    std::sort(&m_sortedConstraints[0], &m_sortedConstraints[0] + m_sortedConstraints.size(),
              [](const btTypedConstraint* a, const btTypedConstraint* b) {
                return IslandOf(a) < IslandOf(b);
              });
  }
  _batcher.info = &solverInfo;
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  islands.processIslands(getDispatcher(), this, &_batcher);
  _batcher.Flush();
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void IslandSolverWorld::integrateTransforms(btScalar timeStep) {
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  // The joints of awake islands, as solveConstraints sorted them, brought back together where
  // the step left them apart: one pass over anchors and angles, then two that only move bodies
  // to close the anchors the neighbours' corrections opened again (SwingTwistConstraint::Project).
  if (m_sortedConstraints.size() == 0) return;
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < m_sortedConstraints.size(); ++i) {
      btTypedConstraint* constraint = m_sortedConstraints[i];
      if (constraint->getConstraintType() != MAX_CONSTRAINT_TYPE || !constraint->isEnabled()) {
        continue;
      }
      static_cast<SwingTwistConstraint*>(constraint)->Project(timeStep, pass == 0);
    }
  }
  // Their inertias follow the turns once, after every joint had its say.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive() && !body->isStaticOrKinematicObject()) body->updateInertiaTensor();
  }
}

void IslandSolverWorld::predictUnconstraintMotion(btScalar timeStep) {
  // The stock step damps and predicts every dynamic body, asleep or not. A sleeping body stands
  // still (its velocities were zeroed when it fell asleep) and its predicted place is read only
  // once it is awake again, after this has run for it.
  // The predicted place is read only by the bounds, and only for continuous collision (below).
  const bool predict = getDispatchInfo().m_useContinuous;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    if (predict) body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void IslandSolverWorld::updateAabbs() {
  // A query after the last step made them already, and nothing has moved since: the stock step
  // would make every awake body's bounds a second time from the same places.
  if (_boundsFresh) {
    _boundsFresh = false;
    return;
  }
  btDiscreteDynamicsWorld::updateAabbs();
}

void IslandSolverWorld::createPredictiveContacts(btScalar) {
  // No body asks for continuous collision; the stock pass would still predict every awake body's
  // next place only to compare it with a threshold of zero.
  releasePredictiveContacts();
}

void IslandSolverWorld::Batcher::processIsland(btCollisionObject** islandBodies, int numBodies,
                                               btPersistentManifold** islandManifolds,
                                               int numManifolds, int islandId) {
  btAlignedObjectArray<btTypedConstraint*>& sorted = world->m_sortedConstraints;
  if (islandId < 0) {
    // Islands not split: every joint goes with the one call.
    for (int i = 0; i < world->m_constraints.size(); ++i) {
      constraints.push_back(world->m_constraints[i]);
    }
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
