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
// How our solver's pass takes a row of each kind between free bodies (see kAnchorRow).
constexpr int kShapeOfKind[SwingTwistConstraint::kKinds] = {
    SwingTwistConstraint::kAnchorRow,     SwingTwistConstraint::kAnchorRow - 1,
    SwingTwistConstraint::kAnchorRow - 2, SwingTwistConstraint::kLimitRow,
    SwingTwistConstraint::kLimitRow,      SwingTwistConstraint::kLimitRow,
    SwingTwistConstraint::kLimitRow,      SwingTwistConstraint::kLimitRow,
    SwingTwistConstraint::kLimitRow};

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
  btScalar r =
      ((btScalar(-0.0464964749) * s + btScalar(0.15931422)) * s - btScalar(0.327622764)) * s * a +
      a;
  if (ay > ax) r = SIMD_HALF_PI - r;
  if (x < 0) r = SIMD_PI - r;
  return y < 0 ? -r : r;
}

}  // namespace

SwingTwistConstraint::SwingTwistConstraint(btRigidBody& parent, btRigidBody& child,
                                           const btTransform& frameInParent,
                                           const btTransform& frameInChild, const btVector3& lower,
                                           const btVector3& upper)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, parent, child),
      _frameInParent(frameInParent),
      _frameInChild(frameInChild) {
  for (int i = 0; i < 3; ++i) {
    _lower[i] = lower[i];
    _upper[i] = upper[i];
    _parentAxes[i] = frameInParent.getBasis().getColumn(i);
  }
  _childAxes[0] = frameInChild.getBasis().getColumn(0);
  _childAxes[1] = frameInChild.getBasis().getColumn(1);
  _lookAheadPerSpeed = kLookAhead / std::max(frameInChild.getOrigin().length(), btScalar(0.05));
}

void SwingTwistConstraint::MeasureAngles() {
  const btTransform& parent = m_rbA.getCenterOfMassTransform();
  const btTransform& child = m_rbB.getCenterOfMassTransform();
  const btMatrix3x3& parentBasis = parent.getBasis();
  const btMatrix3x3& childBasis = child.getBasis();
  _leverParent = parentBasis * _frameInParent.getOrigin();
  _leverChild = childBasis * _frameInChild.getOrigin();
  _gap = (child.getOrigin() + _leverChild) - (parent.getOrigin() + _leverParent);

  // The joint's axes as made, carried by the parent, and the child's twist and swing axes now:
  // the columns of the two frames in the world, taken one by one (the child's third is not read).
  const btVector3 restTwist = parentBasis * _parentAxes[0],
                  restSwing = parentBasis * _parentAxes[1],
                  restThird = parentBasis * _parentAxes[2];
  const btVector3 twist = childBasis * _childAxes[0], swing = childBasis * _childAxes[1];
  const btScalar along = twist.dot(restTwist), towards = twist.dot(restSwing),
                 across = twist.dot(restThird);

  // The tilt in the rest twist-swing plane, and its change as the child turns: d(angle)/dt is
  // gradient · (child's spin − parent's spin), for each of the three.
  _angle[kSwing1] = Atan2(towards, along);
  const btScalar inPlane = along * along + towards * towards;
  _gradient[kSwing1] = inPlane > btScalar(1e-8)
                           ? twist.cross(along * restSwing - towards * restTwist) / inPlane
                           : restThird;
  // The tilt across that plane: asin(across), with its cosine shared by the gradient (held off
  // zero there, where the tilt's rate has no direction).
  const btScalar acrossClamped = btClamped(across, btScalar(-1), btScalar(1));
  const btScalar cosineSquared = btScalar(1) - acrossClamped * acrossClamped;
  const btScalar acrossCosine = btSqrt(std::max(cosineSquared, btScalar(0)));
  _angle[kSwing2] = Atan2(acrossClamped, acrossCosine);
  _gradient[kSwing2] =
      twist.cross(restThird) / (cosineSquared >= btScalar(1e-4) ? acrossCosine : btScalar(0.01));
  // The twist: the child's swing axis against the rest one carried along the shortest turn from
  // the rest twist axis to the child's.
  const btScalar cosine = along;
  btVector3 carried = restSwing;
  btVector3 twistGradient = twist;
  if (cosine > btScalar(-0.95)) {
    const btScalar overOnePlus = btScalar(1) / (btScalar(1) + cosine);
    const btVector3 pivot = restTwist.cross(twist);
    carried =
        cosine * restSwing + pivot.cross(restSwing) + pivot * (pivot.dot(restSwing) * overOnePlus);
    twistGradient = (twist + restTwist) * overOnePlus;
  }
  _angle[kTwist] = Atan2(carried.cross(swing).dot(twist), carried.dot(swing));
  _gradient[kTwist] = twistGradient;
}

void SwingTwistConstraint::Measure() {
  MeasureAngles();
  _rows = 0;
  for (int i = 0; i < 3; ++i) _kind[_rows++] = i;
  const btVector3 spin = m_rbB.getAngularVelocity() - m_rbA.getAngularVelocity();
  // The anchor's rows turn what the two anchors' velocities differ by into spin, within the
  // solve: a joint hit hard (the two bodies thrown apart) turns by up to that difference over
  // the child's lever, which the spin before the solve does not show.
  const btVector3 apart =
      (m_rbB.getLinearVelocity() + m_rbB.getAngularVelocity().cross(_leverChild)) -
      (m_rbA.getLinearVelocity() + m_rbA.getAngularVelocity().cross(_leverParent));
  const btScalar torn = apart.length() * _lookAheadPerSpeed;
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
// quaternion step (1, by / 2), normalised, as the corrections here are a few degrees. Applied as
// a matrix to the basis, which spares the pose's conversion to a quaternion and back; the basis
// stays orthonormal to rounding, and the next step's integration renormalises it.
void Turn(btTransform& pose, const btVector3& by) {
  const btScalar length2 = by.length2();
  if (length2 < btScalar(1e-14)) return;
  // The rotation matrix of the quaternion (v, 1) with v = by / 2, over its squared norm.
  const btVector3 v = by * btScalar(0.5);
  const btScalar s = btScalar(2) / (btScalar(1) + length2 * btScalar(0.25));
  const btScalar xs = v.x() * s, ys = v.y() * s, zs = v.z() * s;
  const btScalar xx = v.x() * xs, yy = v.y() * ys, zz = v.z() * zs;
  const btScalar xy = v.x() * ys, xz = v.x() * zs, yz = v.y() * zs;
  const btMatrix3x3 turn(btScalar(1) - (yy + zz), xy - zs, xz + ys,  //
                         xy + zs, btScalar(1) - (xx + zz), yz - xs,  //
                         xz - ys, yz + xs, btScalar(1) - (xx + yy));
  pose.setBasis(turn * pose.getBasis());
}

// (l × e_a) · I (l × e_b) for the three world axes a, b, added to `into` (its upper triangle): a
// body's turning share of the response of its anchor at lever l to a push along each axis. Written
// out, as l × e has a zero and I is symmetric: a third of the products of the matrices'.
void AddLeverResponse(const btVector3& l, const btMatrix3x3& inertia, btScalar into[][7]) {
  const btScalar x = l.x(), y = l.y(), z = l.z();
  const btScalar i00 = inertia[0][0], i01 = inertia[0][1], i02 = inertia[0][2];
  const btScalar i11 = inertia[1][1], i12 = inertia[1][2], i22 = inertia[2][2];
  // I (l × e_b), for b = 0, 1, 2: (0, z, -y), (-z, 0, x), (y, -x, 0).
  const btScalar t0y = z * i11 - y * i12, t0z = z * i12 - y * i22;
  const btScalar t1x = x * i02 - z * i00, t1y = x * i12 - z * i01, t1z = x * i22 - z * i02;
  const btScalar t2x = y * i00 - x * i01, t2y = y * i01 - x * i11, t2z = y * i02 - x * i12;
  into[0][0] += z * t0y - y * t0z;
  into[0][1] += z * t1y - y * t1z;
  into[0][2] += z * t2y - y * t2z;
  into[1][1] += x * t1z - z * t1x;
  into[1][2] += x * t2z - z * t2x;
  into[2][2] += y * t2x - x * t2y;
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
  if (!angles) {
    // A later pass moves the two apart or together only, by their masses: a move turns
    // nothing, so no angle the first pass brought inside its range leaves it again.
    const btVector3 gap =
        (poseChild.getOrigin() + poseChild.getBasis() * _frameInChild.getOrigin()) -
        (poseParent.getOrigin() + poseParent.getBasis() * _frameInParent.getOrigin());
    if (gap.length2() < btScalar(1e-6)) return;  // below a millimetre: the next step's
    const btVector3 share = gap / (massParent + massChild);
    poseParent.setOrigin(poseParent.getOrigin() + share * massParent);
    poseChild.setOrigin(poseChild.getOrigin() - share * massChild);
    return;
  }
  // The inertias as the step began (the world brings them up to date after the projection): they
  // share each correction between the two, and any share brings the anchors together.
  const btMatrix3x3& inertiaParent = parent.getInvInertiaTensorWorld();
  const btMatrix3x3& inertiaChild = child.getInvInertiaTensorWorld();

  // The errors to take back: the anchor's three always (the parent's anchor less the child's
  // along each world axis, which a move of the parent by e, or a turn of it by l × e, changes),
  // and each angle past its range with them, so that turning a limb back does not pull its
  // anchor apart, nor closing the anchor turn the limb past again (as one correction after the
  // other would, under the weight of a body kneeling on it). An angle changes by its gradient ·
  // (the child's turn − the parent's).
  constexpr int kMost = 6;
  int rows = 3;
  btScalar past[3];
  const btVector3* gradient[3];
  btVector3 leverParent, leverChild, gap;
  if (MayHavePassed(timeStep)) {
    MeasureAngles();
    leverParent = _leverParent;
    leverChild = _leverChild;
    gap = _gap;
    for (int i = 0; i < 3; ++i) {
      if (_lower[i] > _upper[i]) continue;
      const btScalar by = _angle[i] < _lower[i]   ? _angle[i] - _lower[i]
                          : _angle[i] > _upper[i] ? _angle[i] - _upper[i]
                                                  : btScalar(0);
      if (by == 0) continue;
      past[rows - 3] = by;
      gradient[rows - 3] = &_gradient[i];
      ++rows;
    }
  } else {
    leverParent = poseParent.getBasis() * _frameInParent.getOrigin();
    leverChild = poseChild.getBasis() * _frameInChild.getOrigin();
    gap = (poseChild.getOrigin() + leverChild) - (poseParent.getOrigin() + leverParent);
  }
  // The anchor alone under half a millimetre is left to the solver's anchor rows.
  if (rows == 3 && gap.length2() < btScalar(2.5e-7)) return;

  // (J M^-1 J^T) x = -error, the moves M^-1 J^T x. The anchor's block is the pair's response at
  // the anchor to a unit push; an angle row's turns are the inertias times its gradient.
  btScalar a[kMost][kMost + 1] = {};
  for (int i = 0; i < 3; ++i) a[i][i] = massParent + massChild;
  AddLeverResponse(leverParent, inertiaParent, a);
  AddLeverResponse(leverChild, inertiaChild, a);
  btVector3 turnsParent[3], turnsChild[3];  // each angle row's: I^-1 of its gradient
  for (int j = 0; j < rows - 3; ++j) {
    const btVector3& g = *gradient[j];
    turnsParent[j] = inertiaParent * g;
    turnsChild[j] = inertiaChild * g;
    // Against the anchor's rows: -(l_p × e)·I_p g - (l_c × e)·I_c g, for each axis e.
    const btVector3 column = -(turnsParent[j].cross(leverParent) + turnsChild[j].cross(leverChild));
    const int r = 3 + j;
    for (int axis = 0; axis < 3; ++axis) a[axis][r] = column[axis];
    for (int k = 0; k <= j; ++k) a[3 + k][r] = gradient[k]->dot(turnsParent[j] + turnsChild[j]);
    a[r][rows] = -past[j];
  }
  for (int axis = 0; axis < 3; ++axis) a[axis][rows] = gap[axis];
  // The system is symmetric and positive: solved as L D L^T, on its upper triangle.
  btScalar x[kMost], pivot[kMost];
  for (int j = 0; j < rows; ++j) {
    for (int k = 0; k < j; ++k) {
      const btScalar f = a[k][j] / pivot[k];
      for (int c = j; c < rows; ++c) a[j][c] -= f * a[k][c];
      a[j][rows] -= f * a[k][rows];
    }
    // Two rows asking the same of the bodies: leave it to the next step.
    if (!(a[j][j] > btScalar(1e-9))) return;
    pivot[j] = a[j][j];
  }
  for (int r = rows - 1; r >= 0; --r) {
    btScalar sum = a[r][rows];
    for (int c = r + 1; c < rows; ++c) sum -= a[r][c] * x[c];
    x[r] = sum / pivot[r];
  }
  const btVector3 push(x[0], x[1], x[2]);
  btVector3 turnParent = inertiaParent * leverParent.cross(push);
  btVector3 turnChild = -(inertiaChild * leverChild.cross(push));
  for (int j = 0; j < rows - 3; ++j) {
    turnParent -= turnsParent[j] * x[3 + j];
    turnChild += turnsChild[j] * x[3 + j];
  }
  poseParent.setOrigin(poseParent.getOrigin() + push * massParent);
  Turn(poseParent, turnParent);
  poseChild.setOrigin(poseChild.getOrigin() - push * massChild);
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
  // Between two bodies free to move and turn every way (factors of one on every axis, as every
  // body of this game has), our solver's pass takes the rows in short (see kAnchorRow).
  const btVector3 free(1, 1, 1);
  const bool inShort = bodyParent.getAngularFactor() == free &&
                       bodyChild.getAngularFactor() == free &&
                       bodyParent.getLinearFactor() == free && bodyChild.getLinearFactor() == free;
  RowShape shape;
  for (int row = 0; row < _rows; ++row) {
    btSolverConstraint& c = rows[row];
    Shape(row, fps, shape);
    const btVector3 turnParent = inertiaParent * shape.angular1;
    const btVector3 turnChild = inertiaChild * shape.angular2;
    c.m_angularComponentA = turnParent * bodyParent.getAngularFactor();
    c.m_angularComponentB = turnChild * bodyChild.getAngularFactor();
    btScalar sum = shape.angular1.dot(turnParent) + shape.angular2.dot(turnChild);
    btScalar velocity = shape.angular1.dot(spinParent) + shape.angular2.dot(spinChild);
    const int kind = _kind[row];
    if (kind < 3) {
      // The anchor's linear parts are ±a world axis: their products are the masses and the
      // velocities' components (a limit's row turns the two only).
      sum += massParent + massChild;
      velocity += velocityParent[kind] - velocityChild[kind];
    }
    c.m_contactNormal1 = shape.linear1;
    c.m_relpos1CrossNormal = shape.angular1;
    c.m_contactNormal2 = shape.linear2;
    c.m_relpos2CrossNormal = shape.angular2;
    c.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? 1 / sum : 0;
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
    c.m_frictionIndex = inShort ? kShapeOfKind[kind] : kGenericRow;
    // The warm start, within the row's bounds.
    const btScalar kept =
        warm ? btClamped(_kept[_kind[row]] * info.m_warmstartingFactor, shape.lower, shape.upper)
             : btScalar(0);
    c.m_appliedImpulse = kept;
    if (kept == 0) continue;
    if (!inShort) {
      parent.internalApplyImpulse(c.m_contactNormal1 * parent.internalGetInvMass(),
                                  c.m_angularComponentA, kept);
      child.internalApplyImpulse(c.m_contactNormal2 * child.internalGetInvMass(),
                                 c.m_angularComponentB, kept);
      continue;
    }
    // The same in short, as the solver's pass takes these rows: an anchor's row moves each body
    // along its axis only, a limit's row turns them only (factors of one).
    if (parent.m_originalBody != nullptr) {
      if (kind < 3)
        parent.internalGetDeltaLinearVelocity()[kind] += parent.internalGetInvMass()[kind] * kept;
      parent.internalGetDeltaAngularVelocity() += c.m_angularComponentA * kept;
    }
    if (child.m_originalBody != nullptr) {
      if (kind < 3)
        child.internalGetDeltaLinearVelocity()[kind] -= child.internalGetInvMass()[kind] * kept;
      child.internalGetDeltaAngularVelocity() += c.m_angularComponentB * kept;
    }
  }
}

void SwingTwistConstraint::KeepImpulses(const btSolverConstraint* rows) {
  for (int kind = 0; kind < kKinds; ++kind) _kept[kind] = 0;
  for (int row = 0; row < _rows; ++row) _kept[_kind[row]] = rows[row].m_appliedImpulse;
}

}  // namespace sf
