#include "platform/physics/bullet/batch_broadphase.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace platform::detail {

namespace {

// The low 21 bits of v, each moved to every third place (a Morton code's
// share of one axis).
std::uint64_t Spread(std::uint32_t v) {
    std::uint64_t x = v & 0x1FFFFFu;
    x = (x | x << 32) & 0x1F00000000FFFFull;
    x = (x | x << 16) & 0x1F0000FF0000FFull;
    x = (x | x << 8) & 0x100F00F00F00F00Full;
    x = (x | x << 4) & 0x10C30C30C30C30C3ull;
    x = (x | x << 2) & 0x1249249249249249ull;
    return x;
}

btDbvtNode* NewNode(btDbvtNode* parent) {
    // As Bullet's own tree makes its nodes, so that it frees them alike.
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = nullptr;
    node->childs[1] = nullptr;
    return node;
}

btDbvtVolume VolumeOf(const btDbvtProxy& proxy) {
    return btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
}

}  // namespace

btBroadphaseProxy* BatchBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr,
                                                int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    // Without deferred pair search Bullet pairs a new entry at once, in the tree.
    if (!batching_ || !m_deferedcollide) {
        Finish();
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                             collisionFilterGroup, collisionFilterMask, dispatcher);
    }
    // What Bullet's insertion does, but the tree's part.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = nullptr;
    btDbvtProxy*& stage = m_stageRoots[m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = stage;
    if (stage != nullptr) stage->links[0] = proxy;
    stage = proxy;
    pending_.push_back(proxy);
    return proxy;
}

bool BatchBroadphase::EndBatch() {
    batching_ = false;
    btDbvt& tree = m_sets[DYNAMIC_SET];
    if (pending_.size() < MIN_BUILT) {
        for (btDbvtProxy* proxy : pending_)
            proxy->leaf = tree.insert(VolumeOf(*proxy), proxy);
        pending_.clear();
        return false;
    }
    // Along a Morton curve over the entries' centres, ties in the order they came.
    btVector3 low = pending_.front()->m_aabbMin + pending_.front()->m_aabbMax;
    btVector3 high = low;
    for (const btDbvtProxy* proxy : pending_) {
        const btVector3 doubled = proxy->m_aabbMin + proxy->m_aabbMax;
        low.setMin(doubled);
        high.setMax(doubled);
    }
    struct Keyed {
        std::uint64_t code;
        std::uint32_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(pending_.size());
    constexpr float CELLS = 2097151.0f;  // 2^21 - 1 along each axis
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const btVector3 doubled = pending_[i]->m_aabbMin + pending_[i]->m_aabbMax;
        std::uint64_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float span = high[axis] - low[axis];
            const float cell = span > 0.0f ? (doubled[axis] - low[axis]) / span * CELLS : 0.0f;
            // (Not a number only for bounds near the float range's end: the first cell.)
            const float clamped = cell >= 0.0f ? std::min(cell, CELLS) : 0.0f;
            code |= Spread(static_cast<std::uint32_t>(clamped)) << axis;
        }
        keyed.push_back({code, static_cast<std::uint32_t>(i)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.code != b.code ? a.code < b.code : a.index < b.index;
    });
    ordered_.clear();
    for (const Keyed& k : keyed)
        ordered_.push_back(pending_[k.index]);
    btDbvtNode* built = Build(0, ordered_.size(), nullptr);
    if (tree.m_root == nullptr) {
        tree.m_root = built;
    } else {
        btDbvtNode* root = NewNode(nullptr);
        root->childs[0] = tree.m_root;
        root->childs[1] = built;
        tree.m_root->parent = root;
        built->parent = root;
        Merge(root->childs[0]->volume, built->volume, root->volume);
        tree.m_root = root;
    }
    tree.m_leaves += static_cast<int>(ordered_.size());
    pending_.clear();
    ordered_.clear();
    return true;
}

// A balanced subtree of ordered_[begin, end): each half of the range under one
// node.
btDbvtNode* BatchBroadphase::Build(std::size_t begin, std::size_t end, btDbvtNode* parent) {
    btDbvtNode* node = NewNode(parent);
    if (end - begin == 1) {
        btDbvtProxy* proxy = ordered_[begin];
        node->volume = VolumeOf(*proxy);
        node->data = proxy;
        node->childs[1] = nullptr;  // a leaf
        proxy->leaf = node;
        return node;
    }
    const std::size_t middle = begin + (end - begin) / 2;
    node->childs[0] = Build(begin, middle, node);
    node->childs[1] = Build(middle, end, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

// Entries already in the tree are removed and moved in it while a batch waits;
// one of the batch's own ends the batch first.
void BatchBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->leaf == nullptr) Finish();
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void BatchBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->leaf == nullptr) Finish();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void BatchBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    Finish();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void BatchBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    Finish();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void BatchBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Finish();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

}  // namespace platform::detail
