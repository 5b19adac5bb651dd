// The broadphase tree stays shallow however its colliders come: a scene listed
// in order (which one-by-one insertion turns into a deep tree), colliders that
// keep moving without any body (so that Bullet's own step, and its upkeep of
// the tree, never runs), and a scene load's batch of new colliders, built into
// the tree in one go. The queries find the same colliders either way, and so
// do the trigger pass's box queries walked together; a tree laid out again,
// and moves answered without reading the leaves, leave it as Bullet would.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/math/random.h"
#include "platform/physics/bullet/bullet_world.h"
#include "tests/physics/physics_fixture.h"

namespace platform::test3d {
namespace {

int Depth(Physics& physics) {
    const btDbvtBroadphase& tree = physics.Backend().Broadphase();
    return std::max(btDbvt::maxdepth(tree.m_sets[0].m_root),
                    btDbvt::maxdepth(tree.m_sets[1].m_root));
}

using BroadphaseUpkeepTest = PhysicsTest;

TEST_F(BroadphaseUpkeepTest, ACollidersListedInOrderAndMovingForeverKeepAShallowTree) {
    constexpr int SIDE = 64;
    std::vector<Transform*> moving;
    for (int i = 0; i < SIDE * SIDE; ++i) {
        Entity& e = world.CreateEntity("c");
        e.GetTransform().SetPosition(
            {2.0f * static_cast<float>(i % SIDE), 0.0f, 2.0f * static_cast<float>(i / SIDE)});
        e.AddComponent<SphereCollider>().radius = 0.5f;
        moving.push_back(&e.GetTransform());
    }
    Frames(1);
    const int limit = static_cast<int>(3.0 * std::log2(SIDE * SIDE));
    EXPECT_LE(Depth(PhysicsOf()), limit);
    for (int frame = 0; frame < 60; ++frame) {
        for (std::size_t i = 0; i < moving.size(); i += 3) {
            Vector3 p = moving[i]->Position();
            p.x += (frame % 20 < 10) ? 0.3f : -0.3f;
            moving[i]->SetPosition(p);
        }
        Frames(1);
    }
    EXPECT_LE(Depth(PhysicsOf()), limit);
    // A collider in the middle of the grid is found where it stands.
    const Vector3 probe =
        moving[static_cast<std::size_t>(SIDE * (SIDE / 2) + SIDE / 2 + 1)]->Position();
    EXPECT_EQ(PhysicsOf().OverlapSphere(probe, 0.1f).size(), 1u);
}

// Batches of new colliders of a frame (a scene load): alone, joined to a tree
// whose colliders move and change in the same frame, and one whose colliders
// are mostly left out (too few are built for a batch: they go in one by one). Overlap queries find
// exactly the spheres a direct test finds, after the batch and after a part of
// it is moved and removed.
TEST_F(BroadphaseUpkeepTest, ABatchOfNewCollidersIsFoundAsOneByOneInsertionsAre) {
    const struct {
        const char* what;
        int before;   // colliders stepped into the tree first
        int batch;    // then created in one frame
        int builtOf;  // of which every builtOf-th has a valid radius
    } cases[] = {
        {"a batch alone", 0, 5000, 1},  // rays walk its tree level by level
        {"a batch joined to a tree", 400, 3000, 1},
        {"a batch mostly left out", 0, 1500, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        CaptureLogSink quiet;
        Random random(11);
        std::vector<SphereCollider*> spheres;
        const auto add = [&](int count, int builtOf) {
            for (int i = 0; i < count; ++i) {
                Entity& e = w.CreateEntity("s" + std::to_string(spheres.size()));
                e.GetTransform().SetPosition({random.Range(0.0f, 200.0f), random.Range(0.0f, 4.0f),
                                              random.Range(0.0f, 200.0f)});
                auto& sphere = e.AddComponent<SphereCollider>();
                sphere.radius = i % builtOf == 0 ? random.Range(0.2f, 2.0f) : 0.0f;
                spheres.push_back(&sphere);
            }
        };
        add(c.before, 1);
        w.Run(1, FRAME);
        // The colliders already in the tree move and change in the batch's frame.
        for (std::size_t i = 0; i < spheres.size(); i += 3)
            spheres[i]->GetTransform().Translate({1.0f, 0.0f, 1.0f});
        for (std::size_t i = 1; i < spheres.size(); i += 4)
            spheres[i]->radius *= 1.5f;
        add(c.batch, c.builtOf);
        w.Run(1, FRAME);
        Physics& physics = Physics::Of(w);
        const auto expectFound = [&] {
            Random probes(5);
            for (int k = 0; k < 60; ++k) {
                const Vector3 at{probes.Range(0.0f, 200.0f), 2.0f, probes.Range(0.0f, 200.0f)};
                const float radius = probes.Range(1.0f, 12.0f);
                std::set<const Collider*> expected;
                for (const SphereCollider* s : spheres) {
                    if (s == nullptr || !(s->radius > 0.0f)) continue;
                    const float reach = s->radius + radius;
                    if ((s->GetTransform().Position() - at).SqrMagnitude() <= reach * reach)
                        expected.insert(s);
                }
                const std::vector<Collider*> found = physics.OverlapSphere(at, radius);
                EXPECT_EQ(std::set<const Collider*>(found.begin(), found.end()), expected)
                    << "probe " << k;
                // A ray from above down through the probe's place meets the nearest sphere.
                const Vector3 from{at.x, 10.0f, at.z};
                const Vector3 down =
                    Vector3(probes.Range(-0.5f, 0.5f), -1.0f, probes.Range(-0.5f, 0.5f))
                        .Normalized();
                const SphereCollider* nearest = nullptr;
                float nearestDistance = 40.0f;
                for (const SphereCollider* s : spheres) {
                    if (s == nullptr || !(s->radius > 0.0f)) continue;
                    const Vector3 to = s->GetTransform().Position() - from;
                    const float along = Vector3::Dot(to, down);
                    const float gap = to.SqrMagnitude() - along * along;
                    if (gap > s->radius * s->radius) continue;
                    const float t = along - std::sqrt(s->radius * s->radius - gap);
                    if (t >= 0.0f && t < nearestDistance) {
                        nearest = s;
                        nearestDistance = t;
                    }
                }
                const RayHit hit = physics.Raycast(from, down, 40.0f);
                EXPECT_EQ(hit.collider, nearest) << "ray " << k;
                if (nearest != nullptr) {
                    EXPECT_NEAR(hit.distance, nearestDistance, 1e-3f);
                }
            }
        };
        expectFound();
        const int leaves = static_cast<int>(
            std::count_if(spheres.begin(), spheres.end(),
                          [](const SphereCollider* s) { return s->radius > 0.0f; }));
        // Every entry is a leaf of the tree and on its stage's list, as Bullet's
        // own insertion leaves it.
        const btDbvtBroadphase& tree = physics.Backend().Broadphase();
        EXPECT_EQ(tree.m_sets[0].m_leaves + tree.m_sets[1].m_leaves, leaves);
        int listed = 0;
        for (const btDbvtProxy* stage : tree.m_stageRoots)
            for (const btDbvtProxy* p = stage; p != nullptr; p = p->links[1])
                listed += p->leaf != nullptr ? 1 : 0;
        EXPECT_EQ(listed, leaves);
        EXPECT_LE(Depth(physics), static_cast<int>(3.0 * std::log2(std::max(leaves, 2))));
        // Part of the batch moves and part of it goes.
        for (std::size_t i = 0; i < spheres.size(); i += 7) {
            spheres[i]->GetTransform().Translate({3.0f, 0.0f, -2.0f});
        }
        for (std::size_t i = 3; i < spheres.size(); i += 5) {
            w.DestroyNow(spheres[i]->GetEntity());
            spheres[i] = nullptr;
        }
        w.Run(1, FRAME);
        expectFound();
    }
}

// A broadphase of both of Bullet's sets: entries at random boxes, a third of
// which keep moving while the others settle into the set of still entries.
struct TreeOfBothSets {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    detail::TreeBroadphase tree;
    Random random{3};
    std::vector<btBroadphaseProxy*> entries;

    explicit TreeOfBothSets(int count, bool movesInsideLeaves = true) {
        detail::BulletWorld::Tune(tree);
        tree.movesInsideLeaves = movesInsideLeaves;
        for (int i = 0; i < count; ++i) {
            btVector3 min;
            btVector3 max;
            RandomBox(120.0f, 2.0f, min, max);
            entries.push_back(
                tree.createProxy(min, max, SPHERE_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher));
        }
        MoveAThird(4);
    }
    ~TreeOfBothSets() {
        for (btBroadphaseProxy* entry : entries)
            if (entry != nullptr) tree.destroyProxy(entry, &dispatcher);
    }
    TreeOfBothSets(const TreeOfBothSets&) = delete;
    TreeOfBothSets& operator=(const TreeOfBothSets&) = delete;

    void RandomBox(float extent, float largest, btVector3& min, btVector3& max) {
        const btVector3 center(random.Range(0.0f, extent), random.Range(0.0f, 8.0f),
                               random.Range(0.0f, extent));
        const btVector3 half(random.Range(0.1f, largest), random.Range(0.1f, largest),
                             random.Range(0.1f, largest));
        min = center - half;
        max = center + half;
    }
    void MoveAThird(int steps) {
        for (int step = 0; step < steps; ++step) {
            for (std::size_t i = 0; i < entries.size(); i += 3) {
                if (entries[i] == nullptr) continue;
                btVector3 min;
                btVector3 max;
                RandomBox(120.0f, 2.0f, min, max);
                tree.setAabb(entries[i], min, max, &dispatcher);
            }
            tree.calculateOverlappingPairs(&dispatcher);
        }
    }
};

struct Recorder : btBroadphaseAabbCallback {
    std::vector<const btBroadphaseProxy*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(proxy);
        return true;
    }
};

// The trigger pass's walk of many boxes at once hands every box the entries
// its own query gets, in the same order, box by box: walked one by one (a
// small tree) and together, in a tree of moving entries and still ones (both
// of the tree's sets).
TEST(TreeBroadphaseTest, BoxesWalkedTogetherFindWhatEachBoxsOwnQueryFinds) {
    TreeOfBothSets t(700);
    detail::TreeBroadphase& tree = t.tree;
    ASSERT_GT(tree.m_sets[0].m_leaves, 0);
    ASSERT_GT(tree.m_sets[1].m_leaves, 0);

    std::vector<btDbvtVolume> boxes;
    std::vector<std::vector<const btBroadphaseProxy*>> expected;
    for (int k = 0; k < 90; ++k) {
        btVector3 min;
        btVector3 max;
        t.RandomBox(130.0f, k % 10 == 0 ? 40.0f : 8.0f, min, max);
        boxes.push_back(btDbvtVolume::FromMM(min, max));
        Recorder recorder;
        tree.aabbTest(min, max, recorder);
        expected.push_back(recorder.found);
    }
    ASSERT_GT(expected[0].size() + expected[10].size(), 10u);  // the large boxes meet many
    for (const int together : {INT_MAX, 0}) {
        SCOPED_TRACE(together == 0 ? "walked together" : "walked one by one");
        tree.togetherWalkedBoxes = together;
        std::vector<std::vector<const btBroadphaseProxy*>> got(boxes.size());
        std::uint32_t lastBox = 0;
        tree.BoxesTest(boxes.data(), static_cast<std::uint32_t>(boxes.size()),
                       [&](std::uint32_t box, const btBroadphaseProxy* proxy) {
                           EXPECT_GE(box, lastBox);
                           lastBox = box;
                           got[box].push_back(proxy);
                       });
        EXPECT_EQ(got, expected);
    }
}

// A tree's shape, depth first: each node's volume, and each leaf's entry by id.
struct ShapeNode {
    btVector3 mins;
    btVector3 maxs;
    int entry;  // -1 for an inner node
    bool operator==(const ShapeNode& o) const {
        return mins == o.mins && maxs == o.maxs && entry == o.entry;
    }
};
std::vector<ShapeNode> ShapeOf(const btDbvt& tree) {
    std::vector<ShapeNode> shape;
    std::vector<const btDbvtNode*> stack;
    if (tree.m_root != nullptr) stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        int entry = -1;
        if (node->isleaf()) {
            entry = static_cast<const btDbvtProxy*>(node->data)->getUid();
        } else {
            stack.push_back(node->childs[1]);
            stack.push_back(node->childs[0]);
        }
        shape.push_back({node->volume.Mins(), node->volume.Maxs(), entry});
    }
    return shape;
}

std::vector<btDbvtNode*> NodesOf(const btDbvt& tree) {
    std::vector<btDbvtNode*> nodes;
    std::vector<btDbvtNode*> stack;
    if (tree.m_root != nullptr) stack.push_back(tree.m_root);
    while (!stack.empty()) {
        btDbvtNode* node = stack.back();
        stack.pop_back();
        nodes.push_back(node);
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        }
    }
    std::sort(nodes.begin(), nodes.end(), std::less<>());
    return nodes;
}

// Everything a move can change in the broadphase, entry by entry: bounds,
// stage, leaf volume, the stage lists in order, the counters, both trees'
// shapes and the pairs (by id).
struct BroadphaseState {
    struct Entry {
        btVector3 min, max, leafMin, leafMax;
        int stage;
        bool operator==(const Entry& o) const {
            return min == o.min && max == o.max && leafMin == o.leafMin && leafMax == o.leafMax &&
                   stage == o.stage;
        }
    };
    std::vector<Entry> entries;
    std::vector<std::vector<int>> stageLists;
    unsigned calls = 0;
    unsigned done = 0;
    std::vector<ShapeNode> shapes[2];
    std::vector<std::pair<int, int>> pairs;
    bool operator==(const BroadphaseState& o) const {
        return entries == o.entries && stageLists == o.stageLists && calls == o.calls &&
               done == o.done && shapes[0] == o.shapes[0] && shapes[1] == o.shapes[1] &&
               pairs == o.pairs;
    }
};

BroadphaseState StateOf(TreeOfBothSets& t) {
    BroadphaseState state;
    for (btBroadphaseProxy* proxy : t.entries) {
        if (proxy == nullptr) continue;
        const auto* entry = static_cast<const detail::TreeEntry*>(proxy);
        const btDbvtVolume& leaf = entry->leaf->volume;
        state.entries.push_back(
            {entry->m_aabbMin, entry->m_aabbMax, leaf.Mins(), leaf.Maxs(), entry->stage});
        // The copy of the leaf's volume is the leaf's while the entry moves.
        if (entry->stage < btDbvtBroadphase::STAGECOUNT) {
            EXPECT_EQ(entry->leafVolume.Mins(), leaf.Mins());
            EXPECT_EQ(entry->leafVolume.Maxs(), leaf.Maxs());
        }
    }
    for (const btDbvtProxy* root : t.tree.m_stageRoots) {
        std::vector<int>& list = state.stageLists.emplace_back();
        for (const btDbvtProxy* e = root; e != nullptr; e = e->links[1])
            list.push_back(e->getUid());
    }
    state.calls = t.tree.m_updates_call;
    state.done = t.tree.m_updates_done;
    for (int set = 0; set < 2; ++set)
        state.shapes[set] = ShapeOf(t.tree.m_sets[set]);
    btBroadphasePairArray& pairs = t.tree.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        state.pairs.emplace_back(pairs[i].m_pProxy0->getUid(), pairs[i].m_pProxy1->getUid());
    std::sort(state.pairs.begin(), state.pairs.end());
    return state;
}

// A move inside the leaf's volume, answered by the entry, leaves the
// broadphase as Bullet's own move does: twins given the same creations,
// moves (steady walks, which stay inside the leaves enlarged along them, and
// jumps that leave them), rests that send entries to the set of still ones
// and moves that bring them back, removals, rebalancing and layouts are alike
// after each round.
TEST(TreeBroadphaseTest, MovesInsideLeavesLeaveTheBroadphaseAsBulletsOwnMovesDo) {
    TreeOfBothSets quick(900, true);
    TreeOfBothSets bullets(900, false);
    ASSERT_EQ(StateOf(quick), StateOf(bullets));
    int movesInside = 0;
    int movesLeaving = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (TreeOfBothSets* t : {&quick, &bullets}) {
            Random moves(static_cast<std::uint64_t>(100 + round));
            for (std::size_t i = 0; i < t->entries.size(); ++i) {
                btBroadphaseProxy* entry = t->entries[i];
                const float kind = moves.Range(0.0f, 1.0f);
                if (entry == nullptr || (kind < 0.3f && round != 3 && round != 7))
                    continue;  // rests
                btVector3 min = entry->m_aabbMin;
                btVector3 max = entry->m_aabbMax;
                if (kind < 0.9f) {  // a step of a steady walk along its own direction
                    const float heading = static_cast<float>(i) * 0.7f;
                    const btVector3 step(0.05f * std::sin(heading), 0.0f,
                                         0.05f * std::cos(heading));
                    min += step;
                    max += step;
                } else {
                    t->RandomBox(120.0f, 2.0f, min, max);
                }
                const auto* e = static_cast<const detail::TreeEntry*>(entry);
                const bool inside = e->stage < btDbvtBroadphase::STAGECOUNT &&
                                    e->leaf->volume.Contain(btDbvtVolume::FromMM(min, max));
                ++(inside ? movesInside : movesLeaving);
                t->tree.setAabb(entry, min, max, &t->dispatcher);
            }
            t->tree.calculateOverlappingPairs(&t->dispatcher);
            if (round == 5) {
                for (std::size_t i = 2; i < t->entries.size(); i += 11) {
                    t->tree.destroyProxy(t->entries[i], &t->dispatcher);
                    t->entries[i] = nullptr;
                }
            }
            if (round % 3 == 1) t->tree.m_sets[0].optimizeIncremental(40);
            if (round == 8)
                for (btDbvt& set : t->tree.m_sets)
                    t->tree.LayOut(set);
        }
        ASSERT_EQ(StateOf(quick), StateOf(bullets));
    }
    // Most moves stayed inside their leaves; some left them.
    EXPECT_GT(movesInside, 2 * 2000);
    EXPECT_GT(movesLeaving, 2 * 600);
    EXPECT_GT(quick.tree.m_sets[1].m_leaves, 0);
}

// An entry made while pair search is not deferred is paired at once, with
// the entries of both sets whose leaves meet it, as by Bullet's own broadphase.
TEST(TreeBroadphaseTest, EntriesPairAtOnceWithoutDeferredPairSearchAsInBullet) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    detail::TreeBroadphase ours;
    btDbvtBroadphase bullets;
    btDbvtBroadphase* both[2] = {&ours, &bullets};
    std::vector<btBroadphaseProxy*> entries[2];
    for (btDbvtBroadphase* b : both)
        b->m_deferedcollide = false;
    Random random(5);
    for (int i = 0; i < 300; ++i) {
        const btVector3 center(random.Range(0.0f, 30.0f), 0.0f, random.Range(0.0f, 30.0f));
        const btVector3 half(1.0f, 1.0f, 1.0f);
        for (int k = 0; k < 2; ++k)
            entries[k].push_back(both[k]->createProxy(
                center - half, center + half, SPHERE_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher));
        // Some settle into the set of still entries on the way.
        if (i % 100 == 99)
            for (btDbvtBroadphase* b : both)
                for (int step = 0; step < 3; ++step)
                    b->calculateOverlappingPairs(&dispatcher);
    }
    EXPECT_GT(ours.m_sets[1].m_leaves, 0);
    std::vector<std::pair<int, int>> pairs[2];
    for (int k = 0; k < 2; ++k) {
        btBroadphasePairArray& found =
            both[k]->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < found.size(); ++i)
            pairs[k].emplace_back(found[i].m_pProxy0->getUid(), found[i].m_pProxy1->getUid());
        std::sort(pairs[k].begin(), pairs[k].end());
    }
    EXPECT_GT(pairs[0].size(), 100u);
    EXPECT_EQ(pairs[0], pairs[1]);
    for (int k = 0; k < 2; ++k)
        for (btBroadphaseProxy* entry : entries[k])
            both[k]->destroyProxy(entry, &dispatcher);
}

// Laying a tree out again moves its nodes within the blocks it holds, each
// node's children into neighbouring blocks, and changes nothing else: a twin
// tree that went through the same moves and was never laid out has the same
// shape, then and after both have moved on, lost entries and been rebalanced,
// and its queries find the same entries in the same order.
TEST(TreeBroadphaseTest, ALaidOutTreeKeepsItsShapeAndItsBlocks) {
    TreeOfBothSets laid(1500);
    TreeOfBothSets twin(1500);
    ASSERT_GT(laid.tree.m_sets[0].m_leaves, 0);
    ASSERT_GT(laid.tree.m_sets[1].m_leaves, 0);
    for (btDbvt& set : laid.tree.m_sets) {
        const std::vector<btDbvtNode*> before = NodesOf(set);
        laid.tree.LayOut(set);
        const std::vector<btDbvtNode*> after = NodesOf(set);
        EXPECT_EQ(after, before);
        EXPECT_EQ(set.m_root->parent, nullptr);
        for (btDbvtNode* node : after) {
            if (node->isleaf()) {
                EXPECT_EQ(static_cast<btDbvtProxy*>(node->data)->leaf, node);
                continue;
            }
            EXPECT_EQ(node->childs[0]->parent, node);
            EXPECT_EQ(node->childs[1]->parent, node);
            const auto first = std::lower_bound(after.begin(), after.end(), node->childs[0]);
            ASSERT_NE(first + 1, after.end());
            EXPECT_EQ(*(first + 1), node->childs[1]);
        }
    }
    const auto expectTwins = [&] {
        for (int set = 0; set < 2; ++set)
            EXPECT_TRUE(ShapeOf(laid.tree.m_sets[set]) == ShapeOf(twin.tree.m_sets[set]))
                << "set " << set;
        Random probes(9);
        for (int k = 0; k < 40; ++k) {
            const btVector3 at(probes.Range(0.0f, 120.0f), 4.0f, probes.Range(0.0f, 120.0f));
            const btVector3 reach(5.0f, 5.0f, 5.0f);
            std::vector<int> ids[2];
            TreeOfBothSets* trees[2] = {&laid, &twin};
            for (int i = 0; i < 2; ++i) {
                Recorder recorder;
                trees[i]->tree.aabbTest(at - reach, at + reach, recorder);
                for (const btBroadphaseProxy* proxy : recorder.found)
                    ids[i].push_back(proxy->getUid());
            }
            EXPECT_EQ(ids[0], ids[1]) << "probe " << k;
            EXPECT_FALSE(ids[0].empty()) << "probe " << k;
        }
    };
    expectTwins();
    for (TreeOfBothSets* t : {&laid, &twin}) {
        t->MoveAThird(6);
        for (std::size_t i = 1; i < t->entries.size(); i += 7) {
            t->tree.destroyProxy(t->entries[i], &t->dispatcher);
            t->entries[i] = nullptr;
        }
        t->tree.m_sets[0].optimizeIncremental(50);
        t->MoveAThird(2);
    }
    expectTwins();
}

// Triggers among a crowd that walks through them: the enters and leaves, and
// their order, are the same whether the trigger pass walks the triggers' boxes
// one by one or together, and what has entered and not left at the end is
// what overlaps then, by the shapes themselves.
TEST_F(BroadphaseUpkeepTest, TriggersWalkedTogetherHearWhatTheyHearWalkedOneByOne) {
    struct Shape {
        std::string name;
        const Transform* transform;
        bool box;
        Vector3 half;  // a box's half size, or the radius in x
    };
    // How far apart two shapes are (below 0: they overlap); the boxes are not turned.
    const auto gap = [](const Shape& a, const Shape& b) {
        const Vector3 d = b.transform->Position() - a.transform->Position();
        const float dx = std::abs(d.x);
        const float dy = std::abs(d.y);
        const float dz = std::abs(d.z);
        if (a.box && b.box)
            return std::max(
                {dx - a.half.x - b.half.x, dy - a.half.y - b.half.y, dz - a.half.z - b.half.z});
        if (!a.box && !b.box) return std::sqrt(dx * dx + dy * dy + dz * dz) - a.half.x - b.half.x;
        const Shape& box = a.box ? a : b;
        const float radius = a.box ? b.half.x : a.half.x;
        const float ox = std::max(dx - box.half.x, 0.0f);
        const float oy = std::max(dy - box.half.y, 0.0f);
        const float oz = std::max(dz - box.half.z, 0.0f);
        return std::sqrt(ox * ox + oy * oy + oz * oz) - radius;
    };
    const auto journalOf = [&gap](int together) {
        World w;
        CaptureLogSink quiet;
        std::vector<std::string> heard;
        std::vector<Shape> triggers;
        std::vector<Shape> shapes;
        Random random(21);
        const auto make = [&](const std::string& name, const Vector3& at) -> Entity& {
            Entity& e = w.CreateEntity(name);
            e.GetTransform().SetPosition(at);
            e.AddComponent<Listener>().journal = &heard;
            return e;
        };
        for (int i = 0; i < 150; ++i) {  // walked 64 at a time
            Entity& e = make("trigger" + std::to_string(i),
                             {random.Range(0.0f, 90.0f), 0.0f, random.Range(0.0f, 90.0f)});
            if (i % 3 == 0) {
                auto& box = e.AddComponent<BoxCollider>();
                box.size = {random.Range(2.0f, 12.0f), 2.0f, random.Range(2.0f, 12.0f)};
                box.isTrigger = true;
                triggers.push_back({e.Name(), &e.GetTransform(), true, box.size * 0.5f});
            } else {
                auto& sphere = e.AddComponent<SphereCollider>();
                sphere.radius = random.Range(1.0f, 8.0f);
                sphere.isTrigger = true;
                triggers.push_back({e.Name(), &e.GetTransform(), false, {sphere.radius, 0, 0}});
            }
        }
        shapes = triggers;
        std::vector<Transform*> crowd;
        for (int i = 0; i < 300; ++i) {
            Entity& e = make("walker" + std::to_string(i),
                             {random.Range(0.0f, 90.0f), 0.0f, random.Range(0.0f, 90.0f)});
            e.AddComponent<SphereCollider>().radius = 0.5f;
            crowd.push_back(&e.GetTransform());
            shapes.push_back({e.Name(), &e.GetTransform(), false, {0.5f, 0, 0}});
        }
        Physics::Of(w).Backend().Broadphase().togetherWalkedBoxes = together;
        for (int frame = 0; frame < 40; ++frame) {
            for (std::size_t i = 0; i < crowd.size(); ++i) {
                const float step = (frame / 10) % 2 == 0 ? 0.4f : -0.4f;
                crowd[i]->Translate(i % 2 == 0 ? Vector3{step, 0.0f, 0.0f}
                                               : Vector3{0.0f, 0.0f, step});
            }
            w.Run(1, FRAME);
        }
        std::set<std::string> inside;
        for (const std::string& line : heard) {
            const std::size_t enter = line.find(" enter ");
            const std::size_t leave = line.find(" leave ");
            if (enter != std::string::npos)
                inside.insert(line.substr(0, enter) + line.substr(enter + 6));
            if (leave != std::string::npos)
                inside.erase(line.substr(0, leave) + line.substr(leave + 6));
        }
        std::set<std::string> overlapping;
        std::set<std::string> unsure;  // within a hair of touching
        for (const Shape& trigger : triggers) {
            for (const Shape& other : shapes) {
                if (other.name == trigger.name) continue;
                const float apart = gap(trigger, other);
                std::set<std::string>& into = std::abs(apart) < 1e-3f ? unsure : overlapping;
                if (apart < 1e-3f) {
                    into.insert(trigger.name + " " + other.name);
                    into.insert(other.name + " " + trigger.name);
                }
            }
        }
        for (const std::string& pair : unsure)
            inside.erase(pair);
        EXPECT_EQ(inside, overlapping);
        return heard;
    };
    const std::vector<std::string> oneByOne = journalOf(INT_MAX);
    const auto count = [&oneByOne](const char* what) {
        return std::count_if(oneByOne.begin(), oneByOne.end(), [what](const std::string& line) {
            return line.find(what) != std::string::npos;
        });
    };
    EXPECT_GT(count(" enter "), 100);
    EXPECT_GT(count(" leave "), 50);
    EXPECT_GT(count(" enter trigger"), 0);  // triggers that overlap hear one another
    EXPECT_EQ(journalOf(0), oneByOne);
}

// Bodies among a batch: a floor of 1,600 tiles and five falling balls made in
// one frame (one batch) and the same floor handed over in frames of 400 tiles
// (one by one). Bullet's own step then pairs the balls with the tiles either
// way: each ball hits the floor and comes to rest on it.
TEST_F(BroadphaseUpkeepTest, BodiesFallingOntoABatchRestOnItAsOnTilesAddedOneByOne) {
    constexpr int SIDE = 40;
    const auto restingHeights = [](int tilesPerFrame) {
        World w;
        CaptureLogSink quiet;
        std::vector<std::string> heard;
        std::vector<Transform*> balls;
        for (int k = 0; k < 5; ++k) {
            Entity& ball = w.CreateEntity("ball" + std::to_string(k));
            ball.GetTransform().SetPosition({7.0f + 13.0f * static_cast<float>(k), 3.0f, 41.0f});
            ball.AddComponent<SphereCollider>().radius = 0.5f;
            ball.AddComponent<RigidBody>();
            ball.AddComponent<Listener>().journal = &heard;
            balls.push_back(&ball.GetTransform());
        }
        for (int i = 0; i < SIDE * SIDE; ++i) {
            Entity& tile = w.CreateEntity("tile");
            tile.GetTransform().SetPosition(
                {2.0f * static_cast<float>(i % SIDE), 0.0f, 2.0f * static_cast<float>(i / SIDE)});
            tile.AddComponent<BoxCollider>().size = {2.0f, 1.0f, 2.0f};
            if ((i + 1) % tilesPerFrame == 0) w.Run(1, FRAME);
        }
        w.Run(80, FRAME);
        std::vector<float> heights;
        for (const Transform* ball : balls)
            heights.push_back(ball->Position().y);
        const auto hits = std::count_if(heard.begin(), heard.end(), [](const std::string& line) {
            return line.find(" hit tile") != std::string::npos;
        });
        EXPECT_GE(hits, 5) << tilesPerFrame << " tiles a frame";
        return heights;
    };
    const std::vector<float> batched = restingHeights(SIDE * SIDE);
    const std::vector<float> oneByOne = restingHeights(400);
    for (std::size_t k = 0; k < batched.size(); ++k) {
        EXPECT_NEAR(batched[k], 1.0f, 0.05f) << "ball " << k;  // on the tiles, not through them
        EXPECT_NEAR(batched[k], oneByOne[k], 1e-3f) << "ball " << k;
    }
}

}  // namespace
}  // namespace platform::test3d
