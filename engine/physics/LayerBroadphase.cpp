#include "engine/physics/LayerBroadphase.h"

#include <bit>

#include "engine/core/Assert.h"

namespace sf {
namespace {

// How far a leaf reaches beyond its entry's bounds, so small moves (a body settling, jitter on
// the ground) change no tree and look for no pairs.
constexpr btScalar kLeafMargin = 0.05f;
constexpr btScalar kLeadMoves = 2;

int TreeOf(int group) {
  const auto bits = static_cast<uint32_t>(group);
  return bits == 0 ? 0 : std::countr_zero(bits);
}

// Adds a pair for every leaf of a tree that meets the moved entry's leaf.
struct PairFinder : btDbvt::ICollide {
  btOverlappingPairCache* pairs = nullptr;
  btBroadphaseProxy* moved = nullptr;
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    if (other != moved) pairs->addOverlappingPair(moved, other);
  }
};

struct AabbVisitor : btDbvt::ICollide {
  btBroadphaseAabbCallback* callback = nullptr;
  void Process(const btDbvtNode* leaf) override {
    callback->process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
};

struct RayVisitor : btDbvt::ICollide {
  btBroadphaseRayCallback* callback = nullptr;
  void Process(const btDbvtNode* leaf) override {
    callback->process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
};

}  // namespace

LayerBroadphase::LayerBroadphase() { _stack.reserve(256); }

LayerBroadphase::~LayerBroadphase() {
  // The world removes its objects first; leaves still here belong to nobody.
  for (auto& proxy : _proxies) {
    if (proxy->used) _trees[proxy->tree].remove(proxy->leaf);
  }
}

btBroadphaseProxy* LayerBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher*) {
  int slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    slot = static_cast<int>(_proxies.size());
    _proxies.push_back(std::make_unique<Proxy>());
  }
  Proxy& proxy = *_proxies[slot];
  proxy.m_clientObject = userPtr;
  proxy.m_collisionFilterGroup = group;
  proxy.m_collisionFilterMask = mask;
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  proxy.m_uniqueId = slot + 1;  // the pair cache hashes on it; unique among live entries
  (void)shapeType;
  proxy.tree = TreeOf(group);
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  volume.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
  proxy.leaf = _trees[proxy.tree].insert(volume, &proxy);
  proxy.used = true;
  _occupied |= 1u << proxy.tree;
  FindPairs(proxy);
  return &proxy;
}

void LayerBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
  auto& proxy = *static_cast<Proxy*>(base);
  SF_ASSERT(proxy.used, "broad-phase entry destroyed twice");
  _trees[proxy.tree].remove(proxy.leaf);
  if (_trees[proxy.tree].m_root == nullptr) _occupied &= ~(1u << proxy.tree);
  _pairs.removeOverlappingPairsContainingProxy(&proxy, dispatcher);
  proxy.leaf = nullptr;
  proxy.used = false;
  _free.push_back(proxy.m_uniqueId - 1);
}

void LayerBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher*) {
  auto& proxy = *static_cast<Proxy*>(base);
  // How far the bounds moved since they were last set (a step or a frame): a leaf that must move
  // reaches that much further ahead twice over, so an entry moving steadily (a body riding the
  // ground, a walking monster's part) changes its tree every few moves instead of every other.
  const btVector3 moved = ((aabbMin + aabbMax) - (proxy.m_aabbMin + proxy.m_aabbMax)) * 0.5f;
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  // False while the bounds stay inside the fattened leaf: its pairs are still the right ones.
  if (!_trees[proxy.tree].update(proxy.leaf, volume, moved * kLeadMoves, kLeafMargin)) return;
  _moved = true;
  FindPairs(proxy);
}

void LayerBroadphase::FindPairs(Proxy& proxy) {
  PairFinder finder;
  finder.pairs = &_pairs;
  finder.moved = &proxy;
  for (uint32_t selected = treesIn(static_cast<uint32_t>(proxy.m_collisionFilterMask));
       selected != 0; selected &= selected - 1) {
    const btDbvt& tree = _trees[std::countr_zero(selected)];
    tree.collideTVNoStackAlloc(tree.m_root, proxy.leaf->volume, _stack, finder);
  }
}

void LayerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                              btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void LayerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  for (uint32_t left = _occupied; left != 0; left &= left - 1) {
    _trees[std::countr_zero(left)].optimizeIncremental(1);
  }
  if (!_moved) return;
  _moved = false;
  // Pairs whose leaves drifted apart end; removal moves the last pair into the freed place, so
  // walk from the back.
  btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
  for (int i = pairs.size() - 1; i >= 0; --i) {
    const auto* a = static_cast<const Proxy*>(pairs[i].m_pProxy0);
    const auto* b = static_cast<const Proxy*>(pairs[i].m_pProxy1);
    if (!Intersect(a->leaf->volume, b->leaf->volume)) {
      _pairs.removeOverlappingPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1, dispatcher);
    }
  }
}

void LayerBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  RayVisitor visitor;
  visitor.callback = &callback;
  for (uint32_t left = _occupied; left != 0; left &= left - 1) {
    const btDbvt& tree = _trees[std::countr_zero(left)];
    tree.rayTestInternal(tree.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse,
                         callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, _stack,
                         visitor);
  }
}

void LayerBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  AabbVisitor visitor;
  visitor.callback = &callback;
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (uint32_t left = _occupied; left != 0; left &= left - 1) {
    const btDbvt& tree = _trees[std::countr_zero(left)];
    tree.collideTVNoStackAlloc(tree.m_root, volume, _stack, visitor);
  }
}

void LayerBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  for (uint32_t left = _occupied; left != 0; left &= left - 1) {
    const btDbvtVolume& volume = _trees[std::countr_zero(left)].m_root->volume;
    if (any) {
      aabbMin.setMin(volume.Mins());
      aabbMax.setMax(volume.Maxs());
    } else {
      aabbMin = volume.Mins();
      aabbMax = volume.Maxs();
    }
    any = true;
  }
  if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

}  // namespace sf
