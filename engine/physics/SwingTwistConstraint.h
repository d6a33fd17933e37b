#pragma once
// Internal to engine/physics: the Bullet side of ConeTwistJoint.

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>
#include <btBulletDynamicsCommon.h>

namespace sf {

// A ball joint with three angle ranges, each on its own, measured as ConeTwistJoint::Read does
// (the child's twist axis tilting in the parent's twist-swing plane, tilting across it, and the
// twist about the child's axis). Bullet's six-degree joint measures Euler angles instead and
// puts six rows into the solver on every step, a limit row for each angle whether it is near its
// limit or not; this one puts in the anchor's three rows, plus a row for an angle only when it is
// at its limit or would reach it within the step (the row lets the angle come up to the limit
// and no further, so it costs nothing to have it early). A ragdoll's joints mostly swing freely:
// most steps they cost three rows instead of six.
//
// The last step's impulses are kept per row (the anchor's along the world's axes, each limit's by
// angle and side) and given back to the solver at the start of the next (warm starting, as
// Bullet's contacts do): the weight a joint carries, a body's hanging from the one above it,
// is then already there when the solver starts, instead of being built up again by a few passes
// every step. Our solver (IslandSolverWorld::Solver) writes the rows and warm-starts them; any
// other Bullet solver still solves them (through getInfo1 and getInfo2), without the warm start.
// After each step IslandSolverWorld brings the bodies back onto their joints (Project).
ATTRIBUTE_ALIGNED16(class) SwingTwistConstraint : public btTypedConstraint {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();

  enum Angle { kTwist = 0, kSwing2 = 1, kSwing1 = 2 };
  // Row kinds, as the warm start keeps them: the anchor's three, then each angle's lower and
  // upper limit.
  static constexpr int kKinds = 9;
  static constexpr int kMostRows = 9;

  // frameInParent: columns twist, swing and the third axis as the joint was made, origin the
  // anchor, in the parent body's frame; frameInChild the same in the child's. lower/upper per
  // Angle, radians.
  SwingTwistConstraint(btRigidBody& parent, btRigidBody& child, const btTransform& frameInParent,
                       const btTransform& frameInChild, const btVector3& lower,
                       const btVector3& upper);

  // Share of the anchor's and of a passed limit's error taken back per step.
  void SetErrorReduction(btScalar anchor, btScalar limits) {
    _anchorErp = anchor;
    _limitErp = limits;
  }

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

  // After the step has moved the bodies: moves and turns the two (by their masses and inertias;
  // their velocities stay) so that the anchors meet and, with `angles`, no angle lies past its
  // range. The solver works on velocities, and what its four passes leave of a loaded chain's
  // or a hard-hit joint's error would otherwise be carried into the next step and grow (a
  // stickman kneeling folded its knees 40 degrees past their range). Each joint is corrected
  // whole (its anchor and its passed angles in one small system), which moves its neighbours a
  // little: the world makes a second pass over the anchors.
  void Project(btScalar timeStep, bool angles);

  // Our solver's own conversion (IslandSolverWorld::Solver): writes the rows of the last
  // getInfo1 straight into the solver's rows, as Bullet's generic conversion would make them from
  // getInfo2 but without its clearing and its second pass over every row, and starts each from
  // what its kind applied in the last step. KeepImpulses reads them back after the solve.
  void WriteRows(btSolverConstraint* rows, btSolverBody& parent, btSolverBody& child,
                 int parentId, int childId, const btContactSolverInfo& info, int iterations);
  void KeepImpulses(const btSolverConstraint* rows);

  int rowCount() const { return _rows; }

  // What WriteRows leaves in each row's m_frictionIndex (which Bullet reads only in a contact's
  // friction rows) for our solver's pass (IslandSolverWorld::Solver): kGenericRow, or, when both
  // bodies move and turn freely every way, kAnchorRow - axis for an anchor's row along a world
  // axis and kLimitRow for a limit's row, which the pass solves without their zero terms.
  static constexpr int kGenericRow = 0;
  static constexpr int kAnchorRow = -1;
  static constexpr int kLimitRow = -4;
  // The anchor row's axis, or -1 for a limit's row.
  static int AxisOf(int shape) { return shape == kLimitRow ? -1 : kAnchorRow - shape; }

 private:
  // The levers, the gap, the three angles and their gradients from the bodies' poses.
  void MeasureAngles();
  // MeasureAngles, then the rows the solver needs this step.
  void Measure();
  bool MayHavePassed(btScalar timeStep) const;
  struct RowShape {
    btVector3 linear1, angular1, linear2, angular2;  // parent's, child's
    btScalar error, lower, upper;
  };
  void Shape(int row, btScalar fps, RowShape& out) const;

  btTransform _frameInParent, _frameInChild;
  // Their bases' columns (the parent's three, the child's twist and swing), and kLookAhead over
  // the child's lever (its length never changes): what every measurement reads of them.
  btVector3 _parentAxes[3], _childAxes[2];
  btScalar _lookAheadPerSpeed = 0;
  btScalar _lower[3], _upper[3];
  btScalar _anchorErp = 0.8f, _limitErp = 0.8f;

  // Worked out by getInfo1 from the bodies' poses and velocities, written out by getInfo2.
  btVector3 _leverParent, _leverChild;  // from each body's centre to its anchor, world
  btVector3 _gap;                       // the child's anchor to the parent's
  btVector3 _gradient[3];               // each angle's change per unit of relative turn, world
  btScalar _angle[3] = {0, 0, 0};
  int _rows = 0;
  int _kind[kMostRows] = {};
  btScalar _kept[kKinds] = {};
};

}  // namespace sf
