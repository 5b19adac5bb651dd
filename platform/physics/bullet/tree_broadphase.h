#pragma once

// Bullet's dynamic-tree broadphase with these changes.
//
// Batched insertion. Between BeginBatch and EndBatch new entries are not
// inserted into the tree one by one: EndBatch orders them along a
// space-filling curve, builds a subtree of them in one pass (split where the
// curve crosses from one region into the next) and joins it to the tree. A
// scene load hands its colliders over so: one-by-one insertion walks the
// tree's whole depth for each, from beyond the cache once the tree is large,
// and degenerates when the colliders come in order (a level listed row by
// row). Entries keep the ids and stage lists Bullet's own insertion gives
// them, in the same order. While a batch waits, entries already in the tree
// may be moved and removed; a query, Bullet's pair search, or a move or
// removal of one of the batch's entries ends it first, so the tree is never
// read without them.
//
// Queries level by level. aabbTest and rayTest find the leaves that meet the
// box or the ray one level of the tree at a time, asking for each node as soon
// as its parent has been read, so that the cache misses of a level overlap
// (Bullet's walks follow one path at a time and wait for each node in turn).
// They hand the entries to the callback in that order rather than in Bullet's
// depth-first one: the runtime's users of them (the trigger pass, the overlap
// queries, the ray) sort what they find or break ties by id. A ray walks a
// tree of fewer than LEVEL_WALKED_RAYS leaves as Bullet does. BoxesTest walks
// many boxes at once (the trigger pass's), so that a level holds the nodes of
// all of them: one box's level holds a few nodes, too few to hide the wait.
//
// Nodes laid out by the tree's shape. Bullet takes a node's block where one
// was last freed, so moves and rebalancing scatter the nodes of a subtree over
// the whole tree's memory. LayOut puts them back in the same blocks in the
// tree's order: each node's two children side by side (a walk tests both, and
// the memory system brings a line's neighbour with it), each subtree after its
// root. The tree keeps its shape, so every walk visits the same nodes in the
// same order; only their addresses change.
//
// Moves answered by the entry. Bullet enlarges a moving leaf along its motion,
// so that most moves stay inside it and leave the tree as it is; it still
// reads the leaf to find that out, and the leaf lies where the tree's shape
// put it, not beside the entry. Each entry keeps a copy of its leaf's volume
// while it is in the set of moving entries: a move inside it does what
// Bullet's does there (the entry's bounds and its place in the stage lists)
// without reading the leaf; any other goes to Bullet's.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace platform::detail {

// The tree's entry: Bullet's, with what the walks and moves read beside it.
// `owner` is the record the entry stands for, of a kind its user tells by
// `ownerKind` (both set by whoever added the object), so that a walk's
// candidates reach it without reading Bullet's object; `leafVolume` is the
// copy of the leaf's volume (see above). 128 bytes on 64-bit machines, the
// owner in the second cache line with the stage lists, the bounds in the first.
struct TreeEntry : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    std::uint32_t ownerKind = 0;
    void* owner = nullptr;
    btDbvtVolume leafVolume;  // while in the set of moving entries (stage < STAGECOUNT)
};

// Asks for both of an entry's lines: what a walk's candidate reads of it.
inline void PrefetchEntry(const void* entry) {
    __builtin_prefetch(entry);
    __builtin_prefetch(&static_cast<const TreeEntry*>(entry)->owner);
}

class TreeBroadphase final : public btDbvtBroadphase {
  public:
    // Fewer entries than this are inserted one by one at EndBatch, in the order
    // they came, as without a batch.
    static constexpr std::size_t MIN_BUILT = 1024;
    // Rays walk a tree of fewer leaves depth first, as Bullet does: there the
    // nodes are in the cache and a level's lists cost more than they save.
    static constexpr int LEVEL_WALKED_RAYS = 4096;
    // BoxesTest walks the boxes together in a tree of at least this many
    // leaves; in a smaller one, which the cache holds, one by one (there the
    // shared lists and the grouping of what they found cost more than they save).
    static constexpr int TOGETHER_WALKED_BOXES = 4096;
    // How far ahead in its lists BoxesTest asks for memory.
    static constexpr std::size_t PREFETCHED_VISITS = 16;

    // The tree size from which BoxesTest walks its boxes together (tests set
    // it to walk a small tree so).
    int togetherWalkedBoxes = TOGETHER_WALKED_BOXES;
    // Whether a move inside its leaf's volume is answered by the entry (tests
    // turn it off, to compare with Bullet's own answer).
    bool movesInsideLeaves = true;

    void BeginBatch() { batching_ = true; }
    // Whether the batch was built in one go (rather than inserted one by one).
    bool EndBatch();
    bool Batching() const { return batching_; }
    // Ends a batch, if one waits, before code that reads the trees directly.
    void Complete() {
        if (batching_) EndBatch();
    }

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

    // Moves the nodes of `tree` into the blocks they occupy, in the order of
    // the tree's shape (above); the entries' leaves follow their nodes.
    void LayOut(btDbvt& tree);

    // Calls found(i, entry) with each entry whose leaf meets boxes[i], for the
    // `count` boxes: box by box, each box's entries in the order aabbTest
    // would hand them to a callback. `found` must not query. (A few dozen
    // boxes at a time keep the walk's lists in the nearer caches.)
    template <class Found>
    void BoxesTest(const btDbvtVolume* boxes, std::uint32_t count, const Found& found) {
        FindLeavesMeetingBoxes(boxes, count);
        const std::size_t hits = hits_.size();
        for (std::size_t k = 0; k < hits; ++k) {
            if (k + PREFETCHED_VISITS < hits)
                PrefetchEntry(hits_[k + PREFETCHED_VISITS].node->data);
            found(hits_[k].box, static_cast<const btBroadphaseProxy*>(hits_[k].node->data));
        }
    }

  private:
    // Bullet's own pair search for a new entry, when pairs are not deferred.
    void PairAtOnce(TreeEntry& entry);

    struct Visit {
        const btDbvtNode* node;
        std::uint32_t box;
    };

    btDbvtNode* Build(std::size_t begin, std::size_t end, btDbvtNode* parent);
    // BoxesTest's walk: fills hits_, box by box.
    void FindLeavesMeetingBoxes(const btDbvtVolume* boxes, std::uint32_t count);
    // Appends to found_ the leaves of `tree` that meet the `count` boxes, walked together.
    void WalkBoxes(const btDbvt& tree, const btDbvtVolume* boxes, std::uint32_t count);
    // Hands `callback` the entries of the leaves of both sets whose nodes, and
    // those above them, pass `meets`. A callback that queries again is
    // answered by Bullet's own walk (walking_), since the level lists are in use.
    template <class Meets>
    void HandOverLeaves(const Meets& meets, btBroadphaseAabbCallback& callback) {
        walking_ = true;
        leaves_.clear();
        for (const btDbvt& tree : m_sets)
            LeavesMeeting(tree, meets);
        for (const btDbvtNode* leaf : leaves_)
            callback.process(static_cast<const btBroadphaseProxy*>(leaf->data));
        walking_ = false;
    }
    // Appends to leaves_ the leaves of `tree` whose nodes, and those above
    // them, pass `meets`, one level at a time: each node is asked for when its
    // parent is read, each leaf's entry when the leaf is.
    template <class Meets>
    void LeavesMeeting(const btDbvt& tree, const Meets& meets) {
        if (tree.m_root == nullptr) return;
        level_.assign(1, tree.m_root);
        while (!level_.empty()) {
            next_.clear();
            for (const btDbvtNode* node : level_) {
                if (!meets(*node)) continue;
                if (node->isinternal()) {
                    __builtin_prefetch(node->childs[0]);
                    __builtin_prefetch(node->childs[1]);
                    next_.push_back(node->childs[0]);
                    next_.push_back(node->childs[1]);
                } else {
                    PrefetchEntry(node->data);
                    leaves_.push_back(node);
                }
            }
            level_.swap(next_);
        }
    }

    // LayOut's list of the nodes in their new order: each node's content, and
    // the places of its parent and first child (-1 for none) in the list.
    struct Placed {
        btDbvtNode content;
        std::int32_t parent;
        std::int32_t children;
    };
    std::vector<Placed> placed_;
    std::vector<btDbvtNode*> blocks_;
    std::vector<std::pair<btDbvtNode*, std::int32_t>> layOutStack_;

    bool batching_ = false;
    std::vector<TreeEntry*> pending_;   // in the order they came
    std::vector<TreeEntry*> ordered_;   // along the curve, while building
    std::vector<std::uint64_t> codes_;  // their places on the curve
    // A box query's walk: the level at hand, the next one, the leaves found.
    std::vector<const btDbvtNode*> level_;
    std::vector<const btDbvtNode*> next_;
    std::vector<const btDbvtNode*> leaves_;
    // BoxesTest's levels, the leaves it found, and the same grouped by box.
    std::vector<Visit> visits_;
    std::vector<Visit> nextVisits_;
    std::vector<Visit> found_;
    std::vector<std::uint32_t> starts_;  // where each box's leaves begin in hits_
    std::vector<Visit> hits_;
    bool walking_ = false;  // a callback that queries again walks as Bullet does
};

}  // namespace platform::detail
