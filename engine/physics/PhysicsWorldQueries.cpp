// Raycast and OverlapSphere: a walk of the layer trees, then our own closed-form tests against
// spheres, capsules and boxes (boxes against capsules use Bullet's distance test), so no query
// allocates.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsRayLog.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sf {
namespace {

// Closest point to p on the segment a-b.
btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar length2 = ab.length2();
  if (length2 <= 0) return a;
  const btScalar t = std::clamp((p - a).dot(ab) / length2, btScalar(0), btScalar(1));
  return a + ab * t;
}

// Entry distance of a ray (unit direction) into a sphere; the ray must start outside.
bool RaySphere(const btVector3& origin, const btVector3& dir, const btVector3& centre,
               btScalar radius, btScalar& t) {
  const btVector3 m = origin - centre;
  const btScalar c = m.length2() - radius * radius;
  if (c <= 0) return false;
  const btScalar b = m.dot(dir);
  if (b > 0) return false;
  const btScalar disc = b * b - c;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

// Squared distance between the segments p1-q1 and p2-q2 (closest points by their parameters,
// each clamped to its segment). The two points are on the segments, so rounding can only make
// it a little longer than the true distance, never shorter by more than rounding.
btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                          const btVector3& q2) {
  constexpr btScalar kTiny = 1e-12f;
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= kTiny) {
    if (e > kTiny) t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      if (denom > kTiny) s = std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1));
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// How far from contact the quick answers below must be before they are trusted. The general
// distance test is accurate to a ten-thousandth of the distance; a centimetre leaves it every
// case near contact, so a pair is reported exactly as that test would report it.
constexpr btScalar kQuickMargin = 0.01f;

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask) {
  Impl& impl = *_impl;
  const glm::vec3 dir = Math::Normalized(direction);
  if (dir == glm::vec3(0) || !(maxDistance > 0)) return false;
  impl.Sync();
  // An endless ray ends where the world's bounds end, which keeps hit distances precise.
  float length = maxDistance;
  if (!std::isfinite(length)) {
    length = 1;
    btVector3 lo, hi;
    impl.broadphase.getBroadphaseAabb(lo, hi);
    for (int corner = 0; corner < 8; ++corner) {
      const btVector3 p(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(),
                        corner & 4 ? hi.z() : lo.z());
      length = std::max(length, static_cast<float>((p - Bt(origin)).length()) + 1);
    }
  }
  const btVector3 from = Bt(origin), unit = Bt(dir), to = from + unit * length;
  Impl::Member* best = nullptr;
  btScalar bestT = length;
  btVector3 bestNormal(0, 0, 0);
  impl.ForEachOnRay(from, to, mask.value, [&](Impl::Member* member) {
    if (!mask.Contains(member->layer)) return;
    btScalar t;
    btVector3 normal;
    if (impl.RayMember(*member, from, unit, t, normal) && t <= bestT &&
        (best == nullptr || t < bestT || member->id < best->id)) {
      best = member;
      bestT = t;
      bestNormal = normal;
    }
  });
  if (rayLog != nullptr) rayLog->Add(origin, dir, static_cast<float>(bestT), best != nullptr);
  if (best == nullptr) return false;
  hit.distance = bestT;
  hit.point = origin + dir * bestT;
  hit.normal = Glm(bestNormal);
  hit.collider = best->collider;
  hit.gameObject = &best->collider->gameObject();
  return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                std::vector<Collider*>& results, LayerMask mask) {
  Impl& impl = *_impl;
  results.clear();
  if (!(radius >= 0)) return 0;
  impl.Sync();
  const uint32_t stamp = ++impl.stamp;
  const btVector3 c = Bt(centre), extent(radius, radius, radius);
  impl.ForEachCandidate(c - extent, c + extent, mask.value, [&](Impl::Member* member) {
    if (member->stamp == stamp || !mask.Contains(member->layer)) return;
    if (!impl.SphereOverlaps(*member, c, radius)) return;
    member->stamp = stamp;
    results.push_back(member->collider);
  });
  return static_cast<int>(results.size());
}

// The capsule's segment in world space.
void PhysicsWorld::Impl::Segment(const Member& member, const btTransform& pose, btVector3& a,
                                 btVector3& b) const {
  const auto* capsule = static_cast<const btCapsuleShape*>(member.shape.get());
  btVector3 axis(0, 0, 0);
  axis[capsule->getUpAxis()] = capsule->getHalfHeight();
  a = pose * (-axis);
  b = pose * axis;
}

bool PhysicsWorld::Impl::SphereOverlaps(const Member& member, const btVector3& centre,
                                        btScalar radius) const {
  const btTransform pose = WorldOf(member);
  switch (member.described.kind) {
    case ColliderShape::Kind::Sphere: {
      const btScalar r = static_cast<const btSphereShape*>(member.shape.get())->getRadius();
      return (centre - pose.getOrigin()).length2() <= (r + radius) * (r + radius);
    }
    case ColliderShape::Kind::Capsule: {
      btVector3 a, b;
      Segment(member, pose, a, b);
      const btScalar r = static_cast<const btCapsuleShape*>(member.shape.get())->getRadius();
      return (centre - ClosestOnSegment(centre, a, b)).length2() <= (r + radius) * (r + radius);
    }
    case ColliderShape::Kind::Box: {
      const btVector3 half =
          static_cast<const btBoxShape*>(member.shape.get())->getHalfExtentsWithMargin();
      const btVector3 q = pose.invXform(centre);
      const btVector3 nearest(std::clamp(q.x(), -half.x(), half.x()),
                              std::clamp(q.y(), -half.y(), half.y()),
                              std::clamp(q.z(), -half.z(), half.z()));
      return (q - nearest).length2() <= radius * radius;
    }
  }
  return false;
}

bool PhysicsWorld::Impl::MembersOverlap(const Member& a, const Member& b) const {
  if (a.described.kind == ColliderShape::Kind::Sphere) {
    return SphereOverlaps(b, WorldOf(a).getOrigin(),
                          static_cast<const btSphereShape*>(a.shape.get())->getRadius());
  }
  if (b.described.kind == ColliderShape::Kind::Sphere) return MembersOverlap(b, a);
  const btTransform poseA = WorldOf(a), poseB = WorldOf(b);
  // Most candidates (a runner's capsule beside a monster's holders) are clearly apart or clearly
  // inside each other: closed-form answers for those, the general test only near contact.
  if (a.described.kind == ColliderShape::Kind::Capsule &&
      b.described.kind == ColliderShape::Kind::Capsule) {
    btVector3 a0, a1, b0, b1;
    Segment(a, poseA, a0, a1);
    Segment(b, poseB, b0, b1);
    const btScalar reach = a.shape->getMargin() + b.shape->getMargin();
    const btScalar d2 = SegmentDistance2(a0, a1, b0, b1);
    if (d2 > (reach + kQuickMargin) * (reach + kQuickMargin)) return false;
    if (reach > kQuickMargin && d2 < (reach - kQuickMargin) * (reach - kQuickMargin)) return true;
  } else if (a.described.kind != b.described.kind) {
    // A capsule and a box (a runner inside a zone): the general test measures the capsule's
    // segment against the box shrunk by its margin, and reaches the radius plus that margin.
    const Member& capsule = a.described.kind == ColliderShape::Kind::Capsule ? a : b;
    const Member& box = &capsule == &a ? b : a;
    const btTransform& boxPose = &box == &a ? poseA : poseB;
    btVector3 c0, c1;
    Segment(capsule, &capsule == &a ? poseA : poseB, c0, c1);
    c0 = boxPose.invXform(c0);
    c1 = boxPose.invXform(c1);
    const auto* shape = static_cast<const btBoxShape*>(box.shape.get());
    const btVector3 half = shape->getHalfExtentsWithMargin();
    const btScalar radius = capsule.shape->getMargin();
    // Apart when the whole segment lies beyond one of the box's faces by more than the radius.
    for (int i = 0; i < 3; ++i) {
      if (std::min(c0[i], c1[i]) > half[i] + radius + kQuickMargin) return false;
      if (std::max(c0[i], c1[i]) < -half[i] - radius - kQuickMargin) return false;
    }
    // Overlapping when an end or the middle of the segment is within reach of the shrunk box.
    const btVector3 core = shape->getHalfExtentsWithoutMargin();
    const btScalar inside = radius + shape->getMargin() - kQuickMargin;
    for (const btVector3& p : {c0, c1, (c0 + c1) * btScalar(0.5)}) {
      const btVector3 nearest(std::clamp(p.x(), -core.x(), core.x()),
                              std::clamp(p.y(), -core.y(), core.y()),
                              std::clamp(p.z(), -core.z(), core.z()));
      if (inside > 0 && (p - nearest).length2() < inside * inside) return true;
    }
  }
  btGjkEpaSolver2::sResults result;
  // Distance works on the shapes without their margins (a capsule's margin is its radius).
  if (!btGjkEpaSolver2::Distance(a.shape.get(), poseA, b.shape.get(), poseB,
                                 poseB.getOrigin() - poseA.getOrigin(), result)) {
    return true;
  }
  return result.distance <= a.shape->getMargin() + b.shape->getMargin();
}

// Where the ray (unit direction) enters the member, if it starts outside it.
bool PhysicsWorld::Impl::RayMember(const Member& member, const btVector3& origin,
                                   const btVector3& dir, btScalar& t, btVector3& normal) const {
  const btTransform pose = WorldOf(member);
  switch (member.described.kind) {
    case ColliderShape::Kind::Sphere: {
      const btScalar r = static_cast<const btSphereShape*>(member.shape.get())->getRadius();
      if (!RaySphere(origin, dir, pose.getOrigin(), r, t)) return false;
      normal = (origin + dir * t - pose.getOrigin()).normalized();
      return true;
    }
    case ColliderShape::Kind::Capsule: {
      btVector3 a, b;
      Segment(member, pose, a, b);
      const btScalar r = static_cast<const btCapsuleShape*>(member.shape.get())->getRadius();
      if ((origin - ClosestOnSegment(origin, a, b)).length2() <= r * r) return false;
      bool found = false;
      btScalar best = BT_LARGE_FLOAT;
      // The side: a cylinder about the segment, kept between the two caps.
      const btVector3 axis = b - a;
      const btScalar axisLength2 = axis.length2();
      if (axisLength2 > 0) {
        const btVector3 m = origin - a;
        const btScalar md = m.dot(axis), nd = dir.dot(axis);
        const btScalar qa = axisLength2 - nd * nd;
        const btScalar qb = axisLength2 * m.dot(dir) - nd * md;
        const btScalar qc = axisLength2 * (m.length2() - r * r) - md * md;
        const btScalar disc = qb * qb - qa * qc;
        if (qa > 1e-12f && disc >= 0) {
          const btScalar hit = (-qb - std::sqrt(disc)) / qa;
          const btScalar along = md + hit * nd;
          if (hit >= 0 && along >= 0 && along <= axisLength2) {
            best = hit;
            found = true;
          }
        }
      }
      for (const btVector3& cap : {a, b}) {
        btScalar hit;
        if (RaySphere(origin, dir, cap, r, hit) && hit < best) {
          best = hit;
          found = true;
        }
      }
      if (!found) return false;
      t = best;
      const btVector3 point = origin + dir * t;
      normal = (point - ClosestOnSegment(point, a, b)).normalized();
      return true;
    }
    case ColliderShape::Kind::Box: {
      const btVector3 half =
          static_cast<const btBoxShape*>(member.shape.get())->getHalfExtentsWithMargin();
      const btVector3 o = pose.invXform(origin);
      const btVector3 d = pose.getBasis().transpose() * dir;
      btScalar enter = 0, leave = BT_LARGE_FLOAT;
      int enterAxis = -1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
          if (o[i] < -half[i] || o[i] > half[i]) return false;
          continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          enterAxis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
      }
      if (enterAxis < 0) return false;  // starts inside
      btVector3 localNormal(0, 0, 0);
      localNormal[enterAxis] = d[enterAxis] > 0 ? -1 : 1;
      t = enter;
      normal = pose.getBasis() * localNormal;
      return true;
    }
  }
  return false;
}

void PhysicsWorld::Impl::RayThrough(const btDbvt& tree, const btVector3& from, const btVector3& to,
                                    btAlignedObjectArray<const btDbvtNode*>& stack,
                                    btDbvt::ICollide& policy) {
  if (tree.m_root == nullptr) return;
  btVector3 dir = to - from;
  const btScalar length = dir.length();
  if (length <= 0) return;
  dir /= length;
  const btVector3 inverse(dir.x() == 0 ? BT_LARGE_FLOAT : 1 / dir.x(),
                          dir.y() == 0 ? BT_LARGE_FLOAT : 1 / dir.y(),
                          dir.z() == 0 ? BT_LARGE_FLOAT : 1 / dir.z());
  unsigned signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
  const btVector3 zero(0, 0, 0);
  tree.rayTestInternal(tree.m_root, from, to, inverse, signs, length, zero, zero, stack, policy);
}

}  // namespace sf
