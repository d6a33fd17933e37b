#pragma once

// Internal to engine/physics: included by PhysicsWorld.cpp only, so Bullet stays out of every
// header the game sees.

#include <array>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace sf {

// A broad phase with one bounding-volume tree per collision group bit (our layers). An entry
// that moves looks for new pairs only in the trees its mask selects, so layers that ignore each
// other never meet in the tree walk at all: a pile of ragdolls on a layer that ignores itself
// costs a walk of the ground's tree per moved bone, not of every other bone nearby. Filtering
// the pairs afterwards (as a pair callback does) still pays for finding them.
//
// Each entry keeps its leaf in one tree for life and trees keep their node caches, so moving,
// sleeping and waking never move entries between trees (no allocation once the trees have
// grown). Leaves are fattened by a margin, and a move that stays inside its leaf costs nothing.
class LayerBroadphase : public btBroadphaseInterface {
 public:
  struct Proxy : btBroadphaseProxy {
    btDbvtNode* leaf = nullptr;
    int tree = 0;
    bool used = false;
  };

  LayerBroadphase();
  ~LayerBroadphase() override;
  LayerBroadphase(const LayerBroadphase&) = delete;
  LayerBroadphase& operator=(const LayerBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  static constexpr int kTrees = 32;
  // The trees, by group bit; leaves carry their Proxy as data. Queries walk them directly.
  const std::array<btDbvt, kTrees>& trees() const { return _trees; }
  // The trees whose group bit is in `mask` and which hold anything.
  uint32_t treesIn(uint32_t mask) const { return mask & _occupied; }

 private:
  void FindPairs(Proxy& proxy);

  std::array<btDbvt, kTrees> _trees;
  uint32_t _occupied = 0;
  btHashedOverlappingPairCache _pairs;
  std::vector<std::unique_ptr<Proxy>> _proxies;  // by unique id - 1; slots are reused
  std::vector<int> _free;
  btAlignedObjectArray<const btDbvtNode*> _stack;
  bool _moved = false;  // a leaf grew or moved since the last pass over the pairs
};

}  // namespace sf
