#include "engine/physics/SwingTwistConstraint.h"

#include <algorithm>

namespace sf {
namespace {

// A limit's row is put in when its angle is within this of the limit, or would come that close
// within kLookAhead at its present rate. An early row costs a row and changes nothing: it lets
// the angle come up to the limit within the step.
constexpr btScalar kMargin = 0.05f;      // radians, about 3 degrees
constexpr btScalar kLookAhead = 0.034f;  // seconds, a step of the game and some to spare
// A range narrower than this is held as one angle.
constexpr btScalar kLocked = 1e-4f;

// atan2 to within 2e-4 radians (a hundredth of a degree): a polynomial on the first octant,
// folded out to the rest.
// Every awake joint measures its angles once or twice a step, and the library's atan2 was a
// tenth of a tumbling ragdoll field's time in the joints.
btScalar Atan2(btScalar y, btScalar x) {
  const btScalar ax = btFabs(x), ay = btFabs(y);
  const btScalar big = std::max(ax, ay);
  if (big == 0) return 0;
  const btScalar a = std::min(ax, ay) / big;
  const btScalar s = a * a;
  btScalar r = ((btScalar(-0.0464964749) * s + btScalar(0.15931422)) * s -
                btScalar(0.327622764)) * s * a + a;
  if (ay > ax) r = SIMD_HALF_PI - r;
  if (x < 0) r = SIMD_PI - r;
  return y < 0 ? -r : r;
}

}  // namespace

SwingTwistConstraint::SwingTwistConstraint(btRigidBody& parent, btRigidBody& child,
                                           const btTransform& frameInParent,
                                           const btTransform& frameInChild,
                                           const btVector3& lower, const btVector3& upper)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, parent, child),
      _frameInParent(frameInParent),
      _frameInChild(frameInChild) {
  for (int i = 0; i < 3; ++i) {
    _lower[i] = lower[i];
    _upper[i] = upper[i];
  }
}

void SwingTwistConstraint::Measure() {
  const btTransform& parent = m_rbA.getCenterOfMassTransform();
  const btTransform& child = m_rbB.getCenterOfMassTransform();
  _leverParent = parent.getBasis() * _frameInParent.getOrigin();
  _leverChild = child.getBasis() * _frameInChild.getOrigin();
  _gap = (child.getOrigin() + _leverChild) - (parent.getOrigin() + _leverParent);

  const btMatrix3x3 rest = parent.getBasis() * _frameInParent.getBasis();
  const btMatrix3x3 now = child.getBasis() * _frameInChild.getBasis();
  const btVector3 restTwist = rest.getColumn(0), restSwing = rest.getColumn(1),
                  restThird = rest.getColumn(2);
  const btVector3 twist = now.getColumn(0), swing = now.getColumn(1);
  const btScalar along = twist.dot(restTwist), towards = twist.dot(restSwing),
                 across = twist.dot(restThird);

  // The tilt in the rest twist-swing plane, and its change as the child turns: d(angle)/dt is
  // gradient · (child's spin − parent's spin), for each of the three.
  _angle[kSwing1] = Atan2(towards, along);
  const btScalar inPlane = along * along + towards * towards;
  _gradient[kSwing1] =
      inPlane > btScalar(1e-8) ? twist.cross(along * restSwing - towards * restTwist) / inPlane
                               : restThird;
  // The tilt across that plane.
  const btScalar acrossClamped = btClamped(across, btScalar(-1), btScalar(1));
  _angle[kSwing2] =
      Atan2(acrossClamped, btSqrt(std::max(btScalar(1) - acrossClamped * acrossClamped, btScalar(0))));
  _gradient[kSwing2] =
      twist.cross(restThird) / btSqrt(std::max(btScalar(1) - across * across, btScalar(1e-4)));
  // The twist: the child's swing axis against the rest one carried along the shortest turn from
  // the rest twist axis to the child's.
  const btScalar cosine = along;
  btVector3 carried = restSwing;
  btVector3 twistGradient = twist;
  if (cosine > btScalar(-0.95)) {
    const btVector3 pivot = restTwist.cross(twist);
    carried = cosine * restSwing + pivot.cross(restSwing) +
              pivot * (pivot.dot(restSwing) / (btScalar(1) + cosine));
    twistGradient = (twist + restTwist) / (btScalar(1) + cosine);
  }
  _angle[kTwist] = Atan2(carried.cross(swing).dot(twist), carried.dot(swing));
  _gradient[kTwist] = twistGradient;

  _rows = 0;
  for (int i = 0; i < 3; ++i) _kind[_rows++] = i;
  const btVector3 spin = m_rbB.getAngularVelocity() - m_rbA.getAngularVelocity();
  // The anchor's rows turn what the two anchors' velocities differ by into spin, within the
  // solve: a joint hit hard (the two bodies thrown apart) turns by up to that difference over
  // the child's lever, which the spin before the solve does not show.
  const btVector3 apart =
      (m_rbB.getLinearVelocity() + m_rbB.getAngularVelocity().cross(_leverChild)) -
      (m_rbA.getLinearVelocity() + m_rbA.getAngularVelocity().cross(_leverParent));
  const btScalar torn =
      apart.length() / std::max(_leverChild.length(), btScalar(0.05)) * kLookAhead;
  for (int i = 0; i < 3; ++i) {
    const btScalar lower = _lower[i], upper = _upper[i];
    if (lower > upper) continue;  // free
    if (upper - lower < kLocked) {
      _kind[_rows++] = 3 + 2 * i;
      continue;
    }
    const btScalar rate = _gradient[i].dot(spin) * kLookAhead;
    if (_angle[i] + std::min(rate, btScalar(0)) - torn < lower + kMargin) {
      _kind[_rows++] = 3 + 2 * i;
    }
    if (_angle[i] + std::max(rate, btScalar(0)) + torn > upper - kMargin) {
      _kind[_rows++] = 4 + 2 * i;
    }
  }
}

namespace {

// Turns a body's pose by a small rotation vector (world), about its centre: the first-order
// quaternion step, as the corrections here are a few degrees.
void Turn(btTransform& pose, const btVector3& by) {
  if (by.length2() < btScalar(1e-14)) return;
  btQuaternion now = pose.getRotation();
  now += btQuaternion(by.x(), by.y(), by.z(), 0) * now * btScalar(0.5);
  now.normalize();
  pose.setRotation(now);
}

}  // namespace

bool SwingTwistConstraint::MayHavePassed(btScalar timeStep) const {
  // The angles and their gradients as the step began (getInfo1), carried on by the spins the
  // solver left: one that stays well inside its range cannot have passed it, and most joints of
  // a tumbling body are spared the full measurement.
  const btVector3 spin = m_rbB.getAngularVelocity() - m_rbA.getAngularVelocity();
  for (int i = 0; i < 3; ++i) {
    if (_lower[i] > _upper[i]) continue;
    const btScalar reached = _angle[i] + _gradient[i].dot(spin) * timeStep;
    if (reached < _lower[i] + kMargin || reached > _upper[i] - kMargin) return true;
  }
  return false;
}

void SwingTwistConstraint::Project(btScalar timeStep, bool angles) {
  btRigidBody& parent = m_rbA;
  btRigidBody& child = m_rbB;
  const btScalar massParent = parent.getInvMass(), massChild = child.getInvMass();
  if (massParent + massChild <= 0) return;
  btTransform& poseParent = parent.getWorldTransform();
  btTransform& poseChild = child.getWorldTransform();
  // The inertias as the step left them: the corrections turn the bodies by a few degrees.
  const btMatrix3x3& inertiaParent = parent.getInvInertiaTensorWorld();
  const btMatrix3x3& inertiaChild = child.getInvInertiaTensorWorld();

  // Row r of the errors to take back: error[r] changes by
  // pl.(parent's move) + pa.(parent's turn) + cl.(child's move) + ca.(child's turn).
  // The anchor's three always; an angle past its range with them, so that turning a limb back
  // does not pull its anchor apart, nor closing the anchor turn the limb past again (as one
  // correction after the other would, under the weight of a body kneeling on it).
  constexpr int kMost = 6;
  btVector3 pl[kMost], pa[kMost], cl[kMost], ca[kMost];
  btScalar error[kMost];
  int rows = 3;
  if (angles && MayHavePassed(timeStep)) {
    Measure();
    for (int i = 0; i < 3; ++i) {
      if (_lower[i] > _upper[i]) continue;
      const btScalar past = _angle[i] < _lower[i]   ? _angle[i] - _lower[i]
                            : _angle[i] > _upper[i] ? _angle[i] - _upper[i]
                                                    : btScalar(0);
      if (past == 0) continue;
      pl[rows] = cl[rows] = btVector3(0, 0, 0);
      pa[rows] = -_gradient[i];
      ca[rows] = _gradient[i];
      error[rows] = past;
      ++rows;
    }
  }
  const btVector3 leverParent = poseParent.getBasis() * _frameInParent.getOrigin();
  const btVector3 leverChild = poseChild.getBasis() * _frameInChild.getOrigin();
  const btVector3 gap =
      (poseChild.getOrigin() + leverChild) - (poseParent.getOrigin() + leverParent);
  if (rows == 3) {
    // The anchor alone: a push p, +p on the parent and -p on the child at their anchors, with
    // K p = gap, K the pair's response at the anchor to a unit push.
    if (!angles) {
      // A later pass moves the two apart or together only, by their masses: a move turns
      // nothing, so no angle the first pass brought inside its range leaves it again.
      if (gap.length2() < btScalar(1e-6)) return;  // below a millimetre: the next step's
      const btVector3 share = gap / (massParent + massChild);
      poseParent.setOrigin(poseParent.getOrigin() + share * massParent);
      poseChild.setOrigin(poseChild.getOrigin() - share * massChild);
      return;
    }
    // Under half a millimetre it is left to the solver's anchor rows.
    if (gap.length2() < btScalar(2.5e-7)) return;
    auto response = [](const btVector3& lever, const btMatrix3x3& inertia) {
      const btMatrix3x3 skew(0, -lever.z(), lever.y(), lever.z(), 0, -lever.x(), -lever.y(),
                             lever.x(), 0);
      return skew.transpose() * inertia * skew;  // -[l]x I^-1 [l]x
    };
    btMatrix3x3 k = response(leverParent, inertiaParent) + response(leverChild, inertiaChild);
    for (int i = 0; i < 3; ++i) k[i][i] += massParent + massChild;
    if (btFabs(k.determinant()) < btScalar(1e-12)) return;
    const btVector3 push = k.inverse() * gap;
    poseParent.setOrigin(poseParent.getOrigin() + push * massParent);
    Turn(poseParent, inertiaParent * leverParent.cross(push));
    poseChild.setOrigin(poseChild.getOrigin() - push * massChild);
    Turn(poseChild, inertiaChild * leverChild.cross(-push));
    return;
  }
  for (int axis = 0; axis < 3; ++axis) {
    btVector3 e(0, 0, 0);
    e[axis] = 1;
    // The parent's anchor less the child's, along e.
    pl[axis] = e;
    pa[axis] = leverParent.cross(e);
    cl[axis] = -e;
    ca[axis] = -leverChild.cross(e);
    error[axis] = -gap[axis];
  }
  // The moves are M^-1 J^T x, with x from (J M^-1 J^T) x = -error, solved by elimination.
  btVector3 spinParent[kMost], spinChild[kMost];
  for (int r = 0; r < rows; ++r) {
    spinParent[r] = inertiaParent * pa[r];
    spinChild[r] = inertiaChild * ca[r];
  }
  btScalar a[kMost][kMost + 1];
  for (int r = 0; r < rows; ++r) {
    for (int c = r; c < rows; ++c) {
      a[r][c] = a[c][r] = massParent * pl[r].dot(pl[c]) + pa[r].dot(spinParent[c]) +
                          massChild * cl[r].dot(cl[c]) + ca[r].dot(spinChild[c]);
    }
    a[r][rows] = -error[r];
  }
  for (int col = 0; col < rows; ++col) {
    int best = col;
    for (int r = col + 1; r < rows; ++r) {
      if (btFabs(a[r][col]) > btFabs(a[best][col])) best = r;
    }
    // Two rows asking the same of the bodies: leave it to the next step.
    if (btFabs(a[best][col]) < btScalar(1e-9)) return;
    if (best != col) {
      for (int c = col; c <= rows; ++c) std::swap(a[col][c], a[best][c]);
    }
    for (int r = col + 1; r < rows; ++r) {
      const btScalar f = a[r][col] / a[col][col];
      for (int c = col; c <= rows; ++c) a[r][c] -= f * a[col][c];
    }
  }
  btScalar x[kMost];
  for (int r = rows - 1; r >= 0; --r) {
    btScalar sum = a[r][rows];
    for (int c = r + 1; c < rows; ++c) sum -= a[r][c] * x[c];
    x[r] = sum / a[r][r];
  }
  btVector3 moveParent(0, 0, 0), turnParent(0, 0, 0), moveChild(0, 0, 0), turnChild(0, 0, 0);
  for (int r = 0; r < rows; ++r) {
    moveParent += pl[r] * (massParent * x[r]);
    turnParent += spinParent[r] * x[r];
    moveChild += cl[r] * (massChild * x[r]);
    turnChild += spinChild[r] * x[r];
  }
  poseParent.setOrigin(poseParent.getOrigin() + moveParent);
  Turn(poseParent, turnParent);
  poseChild.setOrigin(poseChild.getOrigin() + moveChild);
  Turn(poseChild, turnChild);
}

void SwingTwistConstraint::getInfo1(btConstraintInfo1* info) {
  Measure();
  info->m_numConstraintRows = _rows;
  info->nub = 3;
}

void SwingTwistConstraint::Shape(int row, btScalar fps, RowShape& out) const {
  const int kind = _kind[row];
  if (kind < 3) {
    // The anchor along a world axis: the parent's anchor point against the child's.
    btVector3 axis(0, 0, 0);
    axis[kind] = 1;
    out.linear1 = axis;
    out.linear2 = -axis;
    out.angular1 = _leverParent.cross(axis);
    out.angular2 = -_leverChild.cross(axis);
    out.error = fps * _anchorErp * _gap[kind];
    out.lower = -SIMD_INFINITY;
    out.upper = SIMD_INFINITY;
    return;
  }
  const int which = (kind - 3) / 2;
  const bool upperSide = (kind - 3) % 2 == 1;
  out.linear1 = out.linear2 = btVector3(0, 0, 0);
  out.angular1 = -_gradient[which];
  out.angular2 = _gradient[which];
  const btScalar lower = _lower[which], upper = _upper[which];
  if (upper - lower < kLocked) {
    out.error = fps * _limitErp * (lower - _angle[which]);
    out.lower = -SIMD_INFINITY;
    out.upper = SIMD_INFINITY;
    return;
  }
  // Short of the limit the row lets the angle come up to it within the step; past it, it takes
  // back a share of the overshoot.
  const btScalar left = (upperSide ? upper : lower) - _angle[which];
  const bool past = upperSide ? left < 0 : left > 0;
  out.error = fps * (past ? _limitErp : btScalar(1)) * left;
  out.lower = upperSide ? -SIMD_INFINITY : btScalar(0);
  out.upper = upperSide ? btScalar(0) : SIMD_INFINITY;
}

void SwingTwistConstraint::getInfo2(btConstraintInfo2* info) {
  const int skip = info->rowskip;
  RowShape shape;
  for (int row = 0; row < _rows; ++row) {
    Shape(row, info->fps, shape);
    for (int j = 0; j < 3; ++j) {
      info->m_J1linearAxis[row * skip + j] = shape.linear1[j];
      info->m_J1angularAxis[row * skip + j] = shape.angular1[j];
      info->m_J2linearAxis[row * skip + j] = shape.linear2[j];
      info->m_J2angularAxis[row * skip + j] = shape.angular2[j];
    }
    info->m_constraintError[row * skip] = shape.error;
    info->m_lowerLimit[row * skip] = shape.lower;
    info->m_upperLimit[row * skip] = shape.upper;
  }
}

void SwingTwistConstraint::WriteRows(btSolverConstraint* rows, btSolverBody& parent,
                                     btSolverBody& child, int parentId, int childId,
                                     const btContactSolverInfo& info, int iterations) {
  const btRigidBody& bodyParent = m_rbA;
  const btRigidBody& bodyChild = m_rbB;
  const btScalar fps = 1 / info.m_timeStep;
  const btMatrix3x3& inertiaParent = bodyParent.getInvInertiaTensorWorld();
  const btMatrix3x3& inertiaChild = bodyChild.getInvInertiaTensorWorld();
  const btScalar massParent = bodyParent.getInvMass(), massChild = bodyChild.getInvMass();
  // The velocities the rows start from, with this step's gravity and forces, as Bullet's own
  // conversion takes them.
  btVector3 velocityParent = bodyParent.getLinearVelocity(),
            spinParent = bodyParent.getAngularVelocity();
  if (parent.m_originalBody != nullptr) {
    velocityParent += parent.m_externalForceImpulse;
    spinParent += parent.m_externalTorqueImpulse;
  }
  btVector3 velocityChild = bodyChild.getLinearVelocity(),
            spinChild = bodyChild.getAngularVelocity();
  if (child.m_originalBody != nullptr) {
    velocityChild += child.m_externalForceImpulse;
    spinChild += child.m_externalTorqueImpulse;
  }
  const bool warm = (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;
  RowShape shape;
  for (int row = 0; row < _rows; ++row) {
    Shape(row, fps, shape);
    btSolverConstraint& c = rows[row];
    c.m_contactNormal1 = shape.linear1;
    c.m_relpos1CrossNormal = shape.angular1;
    c.m_contactNormal2 = shape.linear2;
    c.m_relpos2CrossNormal = shape.angular2;
    c.m_angularComponentA = inertiaParent * shape.angular1 * bodyParent.getAngularFactor();
    c.m_angularComponentB = inertiaChild * shape.angular2 * bodyChild.getAngularFactor();
    const btScalar sum = massParent * shape.linear1.length2() +
                         shape.angular1.dot(inertiaParent * shape.angular1) +
                         massChild * shape.linear2.length2() +
                         shape.angular2.dot(inertiaChild * shape.angular2);
    c.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? 1 / sum : 0;
    const btScalar velocity = shape.linear1.dot(velocityParent) + shape.angular1.dot(spinParent) +
                              shape.linear2.dot(velocityChild) + shape.angular2.dot(spinChild);
    c.m_rhs = (shape.error - velocity * info.m_damping) * c.m_jacDiagABInv;
    c.m_rhsPenetration = 0;
    c.m_cfm = info.m_globalCfm;
    c.m_lowerLimit = shape.lower;
    c.m_upperLimit = shape.upper;
    c.m_friction = 0;
    c.m_appliedPushImpulse = 0;
    c.m_solverBodyIdA = parentId;
    c.m_solverBodyIdB = childId;
    c.m_overrideNumSolverIterations = iterations;
    c.m_originalContactPoint = this;
    c.m_frictionIndex = 0;
    // The warm start, within the row's bounds.
    const btScalar kept =
        warm ? btClamped(_kept[_kind[row]] * info.m_warmstartingFactor, shape.lower, shape.upper)
             : btScalar(0);
    c.m_appliedImpulse = kept;
    if (kept != 0) {
      parent.internalApplyImpulse(c.m_contactNormal1 * parent.internalGetInvMass(),
                                  c.m_angularComponentA, kept);
      child.internalApplyImpulse(c.m_contactNormal2 * child.internalGetInvMass(),
                                 c.m_angularComponentB, kept);
    }
  }
}

void SwingTwistConstraint::KeepImpulses(const btSolverConstraint* rows) {
  for (int kind = 0; kind < kKinds; ++kind) _kept[kind] = 0;
  for (int row = 0; row < _rows; ++row) _kept[_kind[row]] = rows[row].m_appliedImpulse;
}

}  // namespace sf
