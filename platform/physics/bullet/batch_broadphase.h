#pragma once

// Bullet's dynamic-tree broadphase with batched insertion. Between BeginBatch
// and EndBatch new entries are not inserted into the tree one by one: EndBatch
// orders them along a space-filling curve, builds a subtree of them in one
// pass (split where the curve crosses from one region into the next) and
// joins it to the tree. A scene load hands its colliders over
// so: one-by-one insertion walks the tree's whole depth for each, from beyond
// the cache once the tree is large, and degenerates when the colliders come in
// order (a level listed row by row). Entries keep the ids and stage lists
// Bullet's own insertion gives them, in the same order. While a batch waits,
// entries already in the tree may be moved and removed; a query, Bullet's pair
// search, or a move or removal of one of the batch's entries ends it first, so
// the tree is never read without them.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace platform::detail {

class BatchBroadphase final : public btDbvtBroadphase {
  public:
    // Fewer entries than this are inserted one by one at EndBatch, in the order
    // they came, as without a batch.
    static constexpr std::size_t MIN_BUILT = 1024;

    void BeginBatch() { batching_ = true; }
    // Whether the batch was built in one go (rather than inserted one by one).
    bool EndBatch();
    bool Batching() const { return batching_; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  private:
    void Finish() {
        if (batching_) EndBatch();
    }
    btDbvtNode* Build(std::size_t begin, std::size_t end, btDbvtNode* parent);

    bool batching_ = false;
    std::vector<btDbvtProxy*> pending_;  // in the order they came
    std::vector<btDbvtProxy*> ordered_;  // along the curve, while building
    std::vector<std::uint64_t> codes_;   // their places on the curve
};

}  // namespace platform::detail
