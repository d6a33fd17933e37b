// Our solver's pass over the rows (IslandSolverWorld::Solver::solveSingleIteration) is Bullet's
// own pass written out, with our joints' rows taken in short: it must move every body exactly as
// Bullet's pass does, to the bit, or recordings and pinned world hashes would part from the game.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/IslandSolverWorld.h"
#include "engine/physics/SwingTwistConstraint.h"

namespace {

// The same solver with Bullet's own pass.
class BulletPass : public sf::IslandSolverWorld::Solver {
 protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds,
                                btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* draw) override {
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
        draw);
  }
};

// A ground box, and chains of capsules hung on each other by joints with narrow ranges: one
// falling onto the ground tilted and spinning, one thrown, one hanging from a static body and one
// from a kinematic one (neither of which the rows may move).
struct Scene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  std::unique_ptr<sf::IslandSolverWorld::Solver> solver;
  std::unique_ptr<sf::IslandSolverWorld> world;
  btBoxShape groundShape{btVector3(20, 0.5f, 20)};
  btCapsuleShape capsule{0.08f, 0.3f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btMotionState>> states;
  std::vector<std::unique_ptr<sf::SwingTwistConstraint>> joints;

  explicit Scene(std::unique_ptr<sf::IslandSolverWorld::Solver> used) : solver(std::move(used)) {
    world = std::make_unique<sf::IslandSolverWorld>(&dispatcher, &broadphase, solver.get(),
                                                    &configuration);
    world->getSolverInfo().m_numIterations = 4;
    world->getSolverInfo().m_splitImpulse = false;
    Body(0, &groundShape, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    Chain(btVector3(0, 1.2f, 0), btQuaternion(btVector3(1, 0.3f, 0.2f), 0.7f), nullptr);
    Chain(btVector3(3, 1.0f, 0), btQuaternion(btVector3(0, 0, 1), 1.2f), nullptr)
        ->setLinearVelocity(btVector3(6, 4, -3));
    btRigidBody* fixed =
        Body(0, &capsule, btTransform(btQuaternion::getIdentity(), btVector3(-3, 2.5f, 0)));
    Chain(btVector3(-3, 2.1f, 0), btQuaternion(btVector3(0, 1, 0), 0.4f), fixed);
    btRigidBody* held =
        Body(0, &capsule, btTransform(btQuaternion::getIdentity(), btVector3(-6, 2.5f, 0)));
    held->setCollisionFlags(held->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    held->setActivationState(DISABLE_DEACTIVATION);
    Chain(btVector3(-6, 2.1f, 0), btQuaternion(btVector3(1, 0, 0), -0.5f), held)
        ->setAngularVelocity(btVector3(0, 9, 2));
  }
  ~Scene() {
    for (auto& joint : joints) world->removeConstraint(joint.get());
    for (auto& body : bodies) world->removeRigidBody(body.get());
  }

  btRigidBody* Body(btScalar mass, btCollisionShape* shape, const btTransform& pose) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    states.push_back(std::make_unique<btDefaultMotionState>(pose));
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape, inertia)));
    world->addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  // Four capsules down from `top`, each jointed to the one above (the first to `above` if any).
  btRigidBody* Chain(const btVector3& top, const btQuaternion& turn, btRigidBody* above) {
    btRigidBody* first = nullptr;
    btRigidBody* parent = above;
    for (int i = 0; i < 4; ++i) {
      const btVector3 centre = top + quatRotate(turn, btVector3(0, -0.4f * i, 0));
      btRigidBody* body = Body(1, &capsule, btTransform(turn, centre));
      if (first == nullptr) first = body;
      if (parent != nullptr) {
        const btVector3 anchor = centre + quatRotate(turn, btVector3(0, 0.2f, 0));
        const btTransform frame(btMatrix3x3(turn) * btMatrix3x3(0, 1, 0, 1, 0, 0, 0, 0, -1),
                                anchor);
        // Narrow ranges and a one-way bend, so limit rows come and go.
        joints.push_back(std::make_unique<sf::SwingTwistConstraint>(
            *parent, *body, parent->getWorldTransform().inverse() * frame,
            body->getWorldTransform().inverse() * frame, btVector3(-0.1f, -0.3f, 0.0f),
            btVector3(0.1f, 0.3f, 1.6f)));
        joints.back()->SetErrorReduction(0.8f, 0.8f);
        world->addConstraint(joints.back().get(), true);
      }
      parent = body;
    }
    return first;
  }
};

void ExpectSameBits(const btVector3& ours, const btVector3& bullets, const char* what, int step,
                    size_t body) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(std::bit_cast<uint32_t>(ours[i]), std::bit_cast<uint32_t>(bullets[i]))
        << what << " of body " << body << " at step " << step << ", component " << i << ": "
        << ours[i] << " against " << bullets[i];
  }
}

TEST(SolverPass, MovesEveryBodyExactlyAsBulletsOwnPass) {
  Scene ours(std::make_unique<sf::IslandSolverWorld::Solver>());
  Scene bullets(std::make_unique<BulletPass>());
  int limitRowsSeen = 0;
  for (int step = 1; step <= 150; ++step) {
    ours.world->stepSimulation(0.02f, 0, 0.02f);
    bullets.world->stepSimulation(0.02f, 0, 0.02f);
    for (const auto& joint : ours.joints) limitRowsSeen += joint->rowCount() > 3;
    for (size_t i = 0; i < ours.bodies.size(); ++i) {
      const btRigidBody& a = *ours.bodies[i];
      const btRigidBody& b = *bullets.bodies[i];
      ExpectSameBits(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin(),
                     "position", step, i);
      for (int row = 0; row < 3; ++row) {
        ExpectSameBits(a.getWorldTransform().getBasis()[row], b.getWorldTransform().getBasis()[row],
                       "basis row", step, i);
      }
      ExpectSameBits(a.getLinearVelocity(), b.getLinearVelocity(), "velocity", step, i);
      ExpectSameBits(a.getAngularVelocity(), b.getAngularVelocity(), "spin", step, i);
    }
  }
  // The scene did what it is for: the chains moved, met the ground and their limits.
  EXPECT_GT(limitRowsSeen, 100);
  EXPECT_GT(ours.world->getDispatcher()->getNumManifolds(), 0);
  EXPECT_LT(ours.bodies[1]->getWorldTransform().getOrigin().y(), 0.5f);
}

}  // namespace
