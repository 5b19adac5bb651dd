#include "platform/physics/bullet/tree_broadphase.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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

// A stage's list of entries, as Bullet keeps it: the newest at its head.
void ListFirst(btDbvtProxy& entry, btDbvtProxy*& list) {
    entry.links[0] = nullptr;
    entry.links[1] = list;
    if (list != nullptr) list->links[0] = &entry;
    list = &entry;
}

void Unlist(btDbvtProxy& entry, btDbvtProxy*& list) {
    if (entry.links[0] != nullptr) {
        entry.links[0]->links[1] = entry.links[1];
    } else {
        list = entry.links[1];
    }
    if (entry.links[1] != nullptr) entry.links[1]->links[0] = entry.links[0];
}

}  // namespace

// What Bullet's insertion does, with entries of our own kind; in a batch
// without the tree's part, which EndBatch does.
btBroadphaseProxy* TreeBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int /*shapeType*/, void* userPtr,
                                               int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* /*dispatcher*/) {
    // Without deferred pair search Bullet pairs a new entry at once, in the tree.
    const bool batched = batching_ && m_deferedcollide;
    if (!batched) Complete();
    auto* entry = new (btAlignedAlloc(sizeof(TreeEntry), 16))
        TreeEntry(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    entry->stage = m_stageCurrent;
    entry->m_uniqueId = ++m_gid;
    entry->leaf = nullptr;
    if (!batched) {
        entry->leafVolume = VolumeOf(*entry);
        entry->leaf = m_sets[DYNAMIC_SET].insert(entry->leafVolume, entry);
    }
    ListFirst(*entry, m_stageRoots[m_stageCurrent]);
    if (batched) {
        pending_.push_back(entry);
    } else if (!m_deferedcollide) {
        PairAtOnce(*entry);
    }
    return entry;
}

void TreeBroadphase::PairAtOnce(TreeEntry& entry) {
    // As Bullet's tree collider: each pair once, the older entry first.
    struct Pairing final : btDbvt::ICollide {
        btDbvtBroadphase* broadphase = nullptr;
        btDbvtProxy* entry = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other == entry) return;
            btDbvtProxy* first = other;
            btDbvtProxy* second = entry;
            if (first->m_uniqueId > second->m_uniqueId) std::swap(first, second);
            broadphase->m_paircache->addOverlappingPair(first, second);
            ++broadphase->m_newpairs;
        }
    };
    Pairing pairing;
    pairing.broadphase = this;
    pairing.entry = &entry;
    for (btDbvt& tree : m_sets)
        tree.collideTV(tree.m_root, entry.leafVolume, pairing);
}

bool TreeBroadphase::EndBatch() {
    batching_ = false;
    btDbvt& tree = m_sets[DYNAMIC_SET];
    if (pending_.size() < MIN_BUILT) {
        for (TreeEntry* entry : pending_) {
            entry->leafVolume = VolumeOf(*entry);
            entry->leaf = tree.insert(entry->leafVolume, entry);
        }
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
    // Cubic cells over the largest side, so that a flat level's height takes
    // only the curve's low bits and its first splits cut across the ground.
    constexpr float CELLS = 2097151.0f;  // 2^21 - 1 along the largest side
    const btVector3 sides = high - low;
    const float side = std::max(sides.x(), std::max(sides.y(), sides.z()));
    const float scale = side > 0.0f ? CELLS / side : 0.0f;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const btVector3 doubled = pending_[i]->m_aabbMin + pending_[i]->m_aabbMax;
        std::uint64_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float cell = (doubled[axis] - low[axis]) * scale;
            // (Not a number only for bounds near the float range's end: the first cell.)
            const float clamped = cell >= 0.0f ? std::min(cell, CELLS) : 0.0f;
            code |= Spread(static_cast<std::uint32_t>(clamped)) << axis;
        }
        keyed.push_back({code, static_cast<std::uint32_t>(i)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.code != b.code ? a.code < b.code : a.index < b.index;
    });
    // The leaves are made in the order the entries came (the order in which
    // the sync passes move them), the nodes above them as the subtree is built.
    for (TreeEntry* entry : pending_) {
        btDbvtNode* leaf = NewNode(nullptr);
        entry->leafVolume = VolumeOf(*entry);
        leaf->volume = entry->leafVolume;
        leaf->data = entry;
        leaf->childs[1] = nullptr;  // a leaf
        entry->leaf = leaf;
    }
    ordered_.clear();
    codes_.clear();
    for (const Keyed& k : keyed) {
        ordered_.push_back(pending_[k.index]);
        codes_.push_back(k.code);
    }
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
    codes_.clear();
    return true;
}

// The subtree of ordered_[begin, end). A range splits where its codes first
// differ (the entries on each side of one axis-aligned plane of the curve's
// grid, so that each node bounds one region), entries of one code in halves.
btDbvtNode* TreeBroadphase::Build(std::size_t begin, std::size_t end, btDbvtNode* parent) {
    if (end - begin == 1) {
        btDbvtNode* leaf = ordered_[begin]->leaf;
        leaf->parent = parent;
        return leaf;
    }
    btDbvtNode* node = NewNode(parent);
    const std::uint64_t first = codes_[begin];
    const std::uint64_t last = codes_[end - 1];
    std::size_t middle = begin + (end - begin) / 2;
    if (first != last) {
        // The first entry whose code has the highest differing bit set.
        const int bit = 63 - __builtin_clzll(first ^ last);
        const std::uint64_t mask = ~std::uint64_t{0} << bit;
        const std::uint64_t upper = (first & mask) | (std::uint64_t{1} << bit);
        middle = static_cast<std::size_t>(
            std::lower_bound(codes_.begin() + static_cast<std::ptrdiff_t>(begin),
                             codes_.begin() + static_cast<std::ptrdiff_t>(end), upper) -
            codes_.begin());
    }
    node->childs[0] = Build(begin, middle, node);
    node->childs[1] = Build(middle, end, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

// Entries already in the tree are removed and moved in it while a batch waits;
// one of the batch's own ends the batch first.
void TreeBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->leaf == nullptr) Complete();
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void TreeBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* entry = static_cast<TreeEntry*>(proxy);
    if (entry->leaf == nullptr) Complete();
    if (!movesInsideLeaves || entry->stage == STAGECOUNT ||
        !entry->leafVolume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        entry->leafVolume = entry->leaf->volume;  // in the moving set now
        return;
    }
    // What Bullet's move does when the leaf holds the new bounds: it counts
    // the call, leaves the tree alone and puts the entry at the head of the
    // current stage's list.
    ++m_updates_call;
    Unlist(*entry, m_stageRoots[entry->stage]);
    entry->m_aabbMin = aabbMin;
    entry->m_aabbMax = aabbMax;
    entry->stage = m_stageCurrent;
    ListFirst(*entry, m_stageRoots[m_stageCurrent]);
}

// The same leaves as Bullet's ray walk finds (its test of a node against the
// ray, widened by the ray's box), level by level.
void TreeBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                             btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
    Complete();
    // A tree that fits in the cache is walked faster as Bullet does.
    if (walking_ || m_sets[0].m_leaves + m_sets[1].m_leaves < LEVEL_WALKED_RAYS) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    HandOverLeaves(
        [&](const btDbvtNode& node) {
            btVector3 bounds[2] = {node.volume.Mins() - aabbMax, node.volume.Maxs() - aabbMin};
            btScalar tmin = 1.0f;
            return btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                              bounds, tmin, 0.0f, rayCallback.m_lambda_max);
        },
        rayCallback);
}

void TreeBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    Complete();
    if (walking_) {
        btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
        return;
    }
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    HandOverLeaves([&box](const btDbvtNode& node) { return Intersect(node.volume, box); },
                   callback);
}

void TreeBroadphase::LayOut(btDbvt& tree) {
    Complete();
    if (tree.m_root == nullptr) return;
    placed_.clear();
    blocks_.clear();
    layOutStack_.clear();
    // The root, then depth first each node's children as a pair.
    const auto place = [this](btDbvtNode* node, std::int32_t parent) {
        placed_.push_back({*node, parent, -1});
        blocks_.push_back(node);
    };
    place(tree.m_root, -1);
    layOutStack_.push_back({tree.m_root, 0});
    while (!layOutStack_.empty()) {
        const auto [node, at] = layOutStack_.back();
        layOutStack_.pop_back();
        if (node->isleaf()) continue;
        const auto first = static_cast<std::int32_t>(placed_.size());
        placed_[static_cast<std::size_t>(at)].children = first;
        place(node->childs[0], at);
        place(node->childs[1], at);
        layOutStack_.push_back({node->childs[1], first + 1});
        layOutStack_.push_back({node->childs[0], first});
    }
    // The k-th node in that order takes the k-th lowest block.
    std::sort(blocks_.begin(), blocks_.end(), std::less<>());
    const auto block = [this](std::int32_t at) { return blocks_[static_cast<std::size_t>(at)]; };
    for (std::size_t k = 0; k < placed_.size(); ++k) {
        const Placed& p = placed_[k];
        btDbvtNode* node = blocks_[k];
        *node = p.content;
        node->parent = p.parent < 0 ? nullptr : block(p.parent);
        if (p.children < 0) {
            static_cast<btDbvtProxy*>(node->data)->leaf = node;
        } else {
            node->childs[0] = block(p.children);
            node->childs[1] = block(p.children + 1);
        }
    }
    tree.m_root = blocks_[0];
}

void TreeBroadphase::FindLeavesMeetingBoxes(const btDbvtVolume* boxes, std::uint32_t count) {
    Complete();
    hits_.clear();
    if (m_sets[0].m_leaves + m_sets[1].m_leaves < togetherWalkedBoxes) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const btDbvtVolume& box = boxes[i];
            leaves_.clear();
            for (const btDbvt& tree : m_sets)
                LeavesMeeting(
                    tree, [&box](const btDbvtNode& node) { return Intersect(node.volume, box); });
            for (const btDbvtNode* leaf : leaves_)
                hits_.push_back({leaf, i});
        }
        return;
    }
    found_.clear();
    for (const btDbvt& tree : m_sets)
        WalkBoxes(tree, boxes, count);
    // Box by box, each box's in the order found (a stable counting sort).
    starts_.assign(std::size_t{count} + 1, 0);
    for (const Visit& hit : found_)
        ++starts_[hit.box + 1];
    for (std::size_t i = 1; i < starts_.size(); ++i)
        starts_[i] += starts_[i - 1];
    hits_.resize(found_.size());
    for (const Visit& hit : found_)
        hits_[starts_[hit.box]++] = hit;
}

// Level by level as LeavesMeeting, each level holding the nodes of every box
// (each box's in the order of a walk of its own), asked for a few places ahead.
void TreeBroadphase::WalkBoxes(const btDbvt& tree, const btDbvtVolume* boxes, std::uint32_t count) {
    if (tree.m_root == nullptr) return;
    visits_.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        visits_.push_back({tree.m_root, i});
    while (!visits_.empty()) {
        nextVisits_.clear();
        const std::size_t level = visits_.size();
        for (std::size_t k = 0; k < level; ++k) {
            if (k + PREFETCHED_VISITS < level)
                __builtin_prefetch(visits_[k + PREFETCHED_VISITS].node);
            const Visit& visit = visits_[k];
            const btDbvtNode* node = visit.node;
            if (!Intersect(node->volume, boxes[visit.box])) continue;
            if (node->isinternal()) {
                nextVisits_.push_back({node->childs[0], visit.box});
                nextVisits_.push_back({node->childs[1], visit.box});
            } else {
                found_.push_back(visit);
            }
        }
        visits_.swap(nextVisits_);
    }
}

void TreeBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Complete();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

}  // namespace platform::detail
