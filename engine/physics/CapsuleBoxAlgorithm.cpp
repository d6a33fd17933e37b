#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace sf {
namespace {

// Signed distance from p to the box of half extents h centred at the origin (negative inside).
btScalar SignedDistance(const btVector3& p, const btVector3& h) {
  const btVector3 d(std::abs(p.x()) - h.x(), std::abs(p.y()) - h.y(), std::abs(p.z()) - h.z());
  const btVector3 outside(std::max(d.x(), btScalar(0)), std::max(d.y(), btScalar(0)),
                          std::max(d.z(), btScalar(0)));
  return outside.length() + std::min(std::max({d.x(), d.y(), d.z()}), btScalar(0));
}

// The nearest point of the box's surface to p, the outward normal there and p's signed distance.
void Nearest(const btVector3& p, const btVector3& h, btVector3& onBox, btVector3& normal,
             btScalar& distance) {
  const btVector3 clamped(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                          std::clamp(p.z(), -h.z(), h.z()));
  const btVector3 away = p - clamped;
  const btScalar length = away.length();
  if (length > btScalar(1e-6)) {
    onBox = clamped;
    normal = away / length;
    distance = length;
    return;
  }
  // Inside (or on the surface): out through the nearest face.
  int axis = 0;
  btScalar best = -BT_LARGE_FLOAT;
  for (int i = 0; i < 3; ++i) {
    const btScalar gap = std::abs(p[i]) - h[i];
    if (gap > best) {
      best = gap;
      axis = i;
    }
  }
  normal = btVector3(0, 0, 0);
  normal[axis] = p[axis] < 0 ? -1 : 1;
  onBox = p;
  onBox[axis] = normal[axis] * h[axis];
  distance = best;
}

// Whether the signed distance is linear along the segment a..b, so that no point between the ends
// comes closer than both: both ends face the box through the same face (the same side of the
// same axis k, the other coordinates within the face, and k the axis of the deepest or the only
// gap). Then every point between them does too, and the distance is |p_k| - h_k throughout. A
// bone lying on the ground is the common case.
bool SameFace(const btVector3& a, const btVector3& b, const btVector3& h) {
  int k = 0;
  for (int i = 1; i < 3; ++i) {
    if (std::abs(a[i]) - h[i] > std::abs(a[k]) - h[k]) k = i;
  }
  if (a[k] == 0 || (a[k] < 0) != (b[k] < 0)) return false;
  for (int i = 0; i < 3; ++i) {
    if (i == k) continue;
    if (std::abs(a[i]) > h[i] || std::abs(b[i]) > h[i]) return false;
    if (std::abs(b[i]) - h[i] > std::abs(b[k]) - h[k]) return false;
  }
  return true;
}

}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* capsule,
                                         const btCollisionObjectWrapper* box, bool boxFirst)
    : btCollisionAlgorithm(info), _boxFirst(boxFirst) {
  const btCollisionObject* first = (boxFirst ? box : capsule)->getCollisionObject();
  const btCollisionObject* second = (boxFirst ? capsule : box)->getCollisionObject();
  _manifold = m_dispatcher->getNewManifold(first, second);
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
  if (_manifold != nullptr) m_dispatcher->releaseManifold(_manifold);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
  if (_manifold == nullptr) return;
  const btCollisionObjectWrapper* capsuleWrap = _boxFirst ? body1 : body0;
  const btCollisionObjectWrapper* boxWrap = _boxFirst ? body0 : body1;
  const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  const btTransform& boxPose = boxWrap->getWorldTransform();
  const btTransform& capsulePose = capsuleWrap->getWorldTransform();
  const btScalar radius = capsule->getRadius();
  const btVector3 half = box->getHalfExtentsWithMargin();
  btVector3 axis(0, 0, 0);
  axis[capsule->getUpAxis()] = capsule->getHalfHeight();
  // The segment in the box's frame.
  const btVector3 a = boxPose.invXform(capsulePose * -axis);
  const btVector3 b = boxPose.invXform(capsulePose * axis);
  const btScalar reach = radius + _manifold->getContactBreakingThreshold();
  result->setPersistentManifold(_manifold);

  auto contact = [&](const btVector3& p) {
    btVector3 onBox, normal;
    btScalar distance;
    Nearest(p, half, onBox, normal, distance);
    if (distance > reach) return;
    const btVector3 worldNormal = boxPose.getBasis() * normal;
    const btVector3 worldOnBox = boxPose * onBox;
    const btScalar depth = distance - radius;
    // Bullet takes the normal pointing at the first body and the point on the second one.
    if (_boxFirst) {
      result->addContactPoint(-worldNormal, worldOnBox + worldNormal * depth, depth);
    } else {
      result->addContactPoint(worldNormal, worldOnBox, depth);
    }
  };

  const btScalar endA = SignedDistance(a, half), endB = SignedDistance(b, half);
  if (endA <= reach) contact(a);
  if (endB <= reach) contact(b);
  if ((b - a).length2() > btScalar(1e-8) && !SameFace(a, b, half)) {
    // The signed distance to a convex box is convex along the segment: a golden-section search
    // finds where the segment comes closest.
    constexpr btScalar kRatio = btScalar(0.6180339887);
    btScalar lo = 0, hi = 1;
    btScalar t1 = hi - kRatio, t2 = lo + kRatio;
    btScalar f1 = SignedDistance(a.lerp(b, t1), half), f2 = SignedDistance(a.lerp(b, t2), half);
    for (int i = 0; i < 20; ++i) {
      if (f1 < f2) {
        hi = t2;
        t2 = t1;
        f2 = f1;
        t1 = hi - kRatio * (hi - lo);
        f1 = SignedDistance(a.lerp(b, t1), half);
      } else {
        lo = t1;
        t1 = t2;
        f1 = f2;
        t2 = lo + kRatio * (hi - lo);
        f2 = SignedDistance(a.lerp(b, t2), half);
      }
    }
    const btScalar t = (lo + hi) / 2;
    const btScalar deepest = SignedDistance(a.lerp(b, t), half);
    // Only points deeper than both ends add anything. Where the segment runs parallel to a face
    // (a bone across a beam) the deepest stretch is an interval: a contact at each of its ends
    // holds the bone level instead of tipping it over one point.
    if (deepest < std::min(endA, endB) - btScalar(1e-3)) {
      const btScalar within = deepest + btScalar(1e-3);
      auto edge = [&](btScalar inside, btScalar outside) {
        for (int i = 0; i < 16; ++i) {
          const btScalar mid = (inside + outside) / 2;
          (SignedDistance(a.lerp(b, mid), half) <= within ? inside : outside) = mid;
        }
        return inside;
      };
      const btScalar first = edge(t, 0), last = edge(t, 1);
      contact(a.lerp(b, first));
      if (last - first > btScalar(0.02)) contact(a.lerp(b, last));
    }
  }
  result->refreshContactPoints();
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (_manifold != nullptr) manifolds.push_back(_manifold);
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return boxFirst ? new (memory) CapsuleBoxAlgorithm(info, body1, body0, true)
                  : new (memory) CapsuleBoxAlgorithm(info, body0, body1, false);
}

}  // namespace sf
