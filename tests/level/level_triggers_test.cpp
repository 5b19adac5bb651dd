/*
 * Walks tagged colliders into trigger volumes and checks what the triggers do to other entities.
 * TriggerChanger swaps targets for copies of templates, switches them off or removes itself; the
 * one-object triggers set a single object's active state; the last two handle an object that
 * follows the player's presence and a collider that gets enabled. The physics step notifies a
 * trigger after a frame, so Enter() and Leave() run two frames before the state is read.
 * Parameterised tests cover the flag combinations and the tag table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/edge_climb_trigger_activate.h"
#include "level/trigger_changer.h"
#include "level/trigger_enter_true.h"
#include "level/trigger_enter_true1.h"
#include "level/trigger_enter_true2.h"
#include "level/trigger_enter_true3.h"
#include "level/trigger_enter_true4.h"
#include "level/trigger_enter_true5.h"
#include "level/trigger_object_activation.h"
#include "tests/level/level_test_support.h"

namespace level::test {
namespace {

using platform::Entity;
using platform::Quaternion;
using platform::Vector3;

// Three crates on a turned, scaled shelf, a broken-crate template each, and a
// changer in the walkway.
class TriggerChangerTest : public LevelTest {
  protected:
    // The shelf is moved, turned and doubled in size so that a crate's local and world placement
    // differ: crate 0 has local z 1 but stands 2 units from the shelf. Code that copied local
    // values would put the copies in the wrong place.
    void SetUp() override {
        Entity& shelf = world.CreateEntity("Shelf");
        shelf.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        shelf.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        shelf.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        for (int i = 0; i < 3; ++i) {
            Entity& crate = world.CreateEntity("Crate " + std::to_string(i));
            crate.GetTransform().SetParent(&shelf.GetTransform());
            crate.GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 1.0f});
            crate.GetTransform().SetLocalEulerAngles({0.0f, 10.0f * static_cast<float>(i), 0.0f});
            crates.push_back(&crate);
            // The template's far-off position must not show up in a copy, while its scale of 0.5
            // must.
            Entity& broken = world.CreateTemplate("Broken " + std::to_string(i));
            broken.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
            broken.GetTransform().SetLocalPosition({-50.0f, -50.0f, -50.0f});
            templates.push_back(&broken);
        }
        // The volume sits at the origin, where Enter() will move the walkers.
        Entity& volume = Volume("Changer");
        changer = &volume.AddComponent<TriggerChanger>();
        // Targets and templates are paired by index, so both lists are filled in the same order.
        for (Entity* crate : crates)
            changer->TargetObjects().emplace_back(crate);
        for (Entity* broken : templates)
            changer->ChangerObjects().emplace_back(broken);
        // Either tag sets the changer off.
        changer->TagsDetect() = {"Player", "gun"};
    }

    // Copies bear their template's name, and the templates are listed among the world's entities
    // too, so IsTemplate() is needed to tell them apart.
    std::vector<Entity*> Copies(int index) const {
        std::vector<Entity*> found;
        for (Entity* e : world.AllEntities())
            if (e->Name() == "Broken " + std::to_string(index) && !world.IsTemplate(*e))
                found.push_back(e);
        return found;
    }
    int CopyCount() const {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += static_cast<int>(Copies(i).size());
        return n;
    }
    // Reads each crate's own active flag, not the state it would inherit from the shelf.
    int ActiveCrates() const {
        int n = 0;
        for (const Entity* crate : crates)
            n += crate->ActiveSelf() ? 1 : 0;
        return n;
    }

    std::vector<Entity*> crates;
    std::vector<Entity*> templates;
    TriggerChanger* changer = nullptr;
};

struct FlagCase {
    bool change, disable, destroy;
};

class TriggerChangerFlags : public TriggerChangerTest,
                            public ::testing::WithParamInterface<FlagCase> {};

// Tests the three flags as a truth table. Swapping makes three copies and also switches the
// targets off, disabling switches them off without copies, and destroying removes the trigger
// whatever the others do.
TEST_P(TriggerChangerFlags, EachFlagActsOnItsOwn) {
    const FlagCase& c = GetParam();
    changer->IsChangerTrigger() = c.change;
    changer->IsDisableTrigger() = c.disable;
    changer->IsDestroyAfterUse() = c.destroy;
    Entity& player = Walker("Player", "Player");
    // A frame with the walker still far away lets the trigger start before the entry.
    Frames(1);
    Enter(player, changer->GetEntity());

    EXPECT_EQ(CopyCount(), c.change ? 3 : 0);
    // The conditional binds weaker than ||, so this reads as 0 if either flag is set, otherwise 3.
    EXPECT_EQ(ActiveCrates(), c.change || c.disable ? 0 : 3);
    EXPECT_EQ(world.Find("Changer") == nullptr, c.destroy);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// The eight rows are the 2 x 2 x 2 combinations of the flags.
INSTANTIATE_TEST_SUITE_P(Combinations, TriggerChangerFlags,
                         ::testing::Values(FlagCase{false, false, false},
                                           FlagCase{true, false, false},
                                           FlagCase{false, true, false},
                                           FlagCase{false, false, true},
                                           FlagCase{true, true, false}, FlagCase{true, false, true},
                                           FlagCase{false, true, true}, FlagCase{true, true, true}),
                         [](const auto& testCase) {
                             // The fixed ending gives the case with no flag set a name as well,
                             // since GoogleTest doesn't accept an empty one.
                             return std::string(testCase.param.change ? "Change" : "") +
                                    (testCase.param.disable ? "Disable" : "") +
                                    (testCase.param.destroy ? "Destroy" : "") + "Set";
                         });

TEST_F(TriggerChangerTest, AnUnlistedTagChangesNothingWithEveryFlagSet) {
    changer->IsChangerTrigger() = true;
    changer->IsDisableTrigger() = true;
    changer->IsDestroyAfterUse() = true;
    // Tags are whole, case-sensitive strings.
    for (const char* tag : {"Untagged", "player", "Gun", "Flame"}) {
        Entity& walker = Walker(std::string("Walker ") + tag, tag);
        // The walkers visit one after another and leave before the next arrives, so no two tags
        // are inside together.
        Enter(walker, changer->GetEntity());
        Leave(walker);
    }
    EXPECT_EQ(CopyCount(), 0);
    EXPECT_EQ(ActiveCrates(), 3);
    EXPECT_NE(world.Find("Changer"), nullptr);
}

TEST_F(TriggerChangerTest, CopiesStandWhereTheTargetsStoodWithTheTemplatesScaleAndNoParent) {
    changer->IsChangerTrigger() = true;
    Entity& player = Walker("Player", "Player");
    Enter(player, changer->GetEntity());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::vector<Entity*> copies = Copies(i);
        ASSERT_EQ(copies.size(), 1u);
        const platform::Transform& copy = copies[0]->GetTransform();
        // The crates can still be read after the swap because they are deactivated, not destroyed.
        const platform::Transform& crate = crates[static_cast<std::size_t>(i)]->GetTransform();
        EXPECT_EQ(copy.Parent(), nullptr);
        EXPECT_TRUE(copy.Position() == crate.Position()) << copy.Position();
        EXPECT_TRUE(copy.Rotation() == crate.Rotation());
        // Without a parent the local scale is also the world scale. The shelf's factor of 2 must
        // not reach the copy.
        EXPECT_EQ(copy.LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
        EXPECT_TRUE(copies[0]->ActiveSelf());
        EXPECT_FALSE(crates[static_cast<std::size_t>(i)]->ActiveSelf());
    }
}

TEST_F(TriggerChangerTest, SwapAndDestroyLeavesTheTriggerGoneAtTheEndOfTheFrame) {
    changer->IsChangerTrigger() = true;
    changer->IsDestroyAfterUse() = true;
    Entity& player = Walker("Player", "Player");
    // Placed by hand, because Enter() runs two frames and would skip the moment between swap and
    // removal.
    player.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Frames(1);  // the physics step after this frame notifies the changer
    EXPECT_EQ(CopyCount(), 3);
    EXPECT_EQ(ActiveCrates(), 0);
    // The swap has happened but the trigger still exists: its removal is deferred, and the next
    // frame carries it out.
    EXPECT_NE(world.Find("Changer"), nullptr);
    Frames(1);
    EXPECT_EQ(world.Find("Changer"), nullptr);
}

TEST_F(TriggerChangerTest, TwoMatchingCollidersInOneStepFireADestroyedTriggerOnce) {
    changer->IsChangerTrigger() = true;
    changer->IsDestroyAfterUse() = true;
    Entity& player = Walker("Player", "Player");
    Entity& shell = Walker("Shell", "gun");
    // Both spheres, of radius 0.25, lie inside the box without touching each other, so one physics
    // step reports two entries. The second reaches a trigger already due for removal and must be
    // ignored, or there would be 6 copies.
    player.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    shell.GetTransform().SetPosition({-0.5f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(CopyCount(), 3);
    EXPECT_EQ(world.Find("Changer"), nullptr);
}

TEST_F(TriggerChangerTest, WithoutDestroyEveryLaterEntryMakesAFurtherSet) {
    changer->IsChangerTrigger() = true;
    Entity& player = Walker("Player", "Player");
    Enter(player, changer->GetEntity());
    Leave(player);
    Enter(player, changer->GetEntity());
    // Two entries with three pairs each. The crates are already inactive at the second entry,
    // which doesn't keep them from being copied again.
    EXPECT_EQ(CopyCount(), 6);
}

TEST_F(TriggerChangerTest, TargetsWithoutATemplateAreNotSwappedAndTheShortfallIsLoggedOnce) {
    changer->IsChangerTrigger() = true;
    // The lists now have lengths 3 and 1, so crates 1 and 2 have no partner and must stay active.
    changer->ChangerObjects().resize(1);  // a template for the first crate only
    Entity& player = Walker("Player", "Player");
    Enter(player, changer->GetEntity());
    Leave(player);
    Enter(player, changer->GetEntity());
    // Both entries swap crate 0, while the shortfall found on each of them is logged a single
    // time.
    EXPECT_EQ(Copies(0).size(), 2u);
    EXPECT_EQ(CopyCount(), 2);
    EXPECT_FALSE(crates[0]->ActiveSelf());
    EXPECT_TRUE(crates[1]->ActiveSelf());
    EXPECT_TRUE(crates[2]->ActiveSelf());
    EXPECT_EQ(log.Texts(platform::LogLevel::Error),
              (std::vector<std::string>{std::string(TriggerChanger::CHANGER_TEMPLATES_MISSING) +
                                        "Changer"}));

    // The disable flag still reaches them.
    changer->IsDisableTrigger() = true;
    Leave(player);
    Enter(player, changer->GetEntity());
    EXPECT_EQ(ActiveCrates(), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

TEST_F(TriggerChangerTest, DestroyedTargetsAndTemplatesAreSkipped) {
    changer->IsChangerTrigger() = true;
    changer->IsDisableTrigger() = true;
    // Destroying an entity leaves its slot in the changer's list, so the other pairs keep their
    // indexes. Pair 1 then lacks its target and pair 2 its template, and only pair 0 can be
    // swapped.
    world.DestroyNow(crates[1]);
    world.DestroyNow(templates[2]);
    Entity& player = Walker("Player", "Player");
    Enter(player, changer->GetEntity());
    EXPECT_EQ(Copies(0).size(), 1u);
    EXPECT_EQ(CopyCount(), 1);
    EXPECT_FALSE(crates[0]->ActiveSelf());
    // Not swapped, but switched off by the disable flag, which needs no template.
    EXPECT_FALSE(crates[2]->ActiveSelf());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);  // crate 2 has no template left
}

// ---- one-object triggers ----

struct OneObjectCase {
    // Used as the name of the generated test.
    const char* type;
    // Adds the trigger under test to an entity and returns it as the common base, so that one test
    // body serves six types.
    OneObjectTrigger& (*add)(Entity&);
    const char* tag;  // the one tag it reacts to
    // The state in which a match leaves the object; the test starts it in the opposite one.
    bool activates;
};

// Each instantiation is an ordinary function with the same signature, which lets the table store
// it as a pointer.
template <class T>
OneObjectTrigger& AddTrigger(Entity& e) {
    return e.AddComponent<T>();
}

class OneObjectTriggerTest : public LevelTest,
                             public ::testing::WithParamInterface<OneObjectCase> {};

// Tries seven tags on each trigger type, among them spellings that differ only in case. A fresh
// object, volume and walker are made for each tag.
TEST_P(OneObjectTriggerTest, ReactsToItsOwnTagOnly) {
    const OneObjectCase& c = GetParam();
    for (const char* tag : {"Player", "gun", "Flame", "player", "Gun", "flame", "Untagged"}) {
        SCOPED_TRACE(tag);
        const bool matches = std::string(tag) == c.tag;
        // Starting opposite to the trigger's effect makes a reaction visible: an activating
        // trigger gets an inactive object.
        Entity& obj = Plain(std::string("Object for ") + tag, !c.activates);
        Entity& volume = Volume(std::string("Volume for ") + tag);
        OneObjectTrigger& trigger = c.add(volume);
        trigger.obj = &obj;
        EXPECT_EQ(trigger.Tag(), c.tag);
        Entity& walker = Walker(std::string("Walker ") + tag, tag);
        Enter(walker, volume);
        EXPECT_EQ(obj.ActiveSelf(), matches ? c.activates : !c.activates);
        // Leaving changes nothing.
        Leave(walker);
        EXPECT_EQ(obj.ActiveSelf(), matches ? c.activates : !c.activates);
        // The volumes are all placed at the origin, so an old one would also react to the next
        // walker.
        world.DestroyNow(volume);
        world.DestroyNow(walker);
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// The six types form three pairs, one pair to a tag; the first of a pair activates its object, the
// second deactivates it.
INSTANTIATE_TEST_SUITE_P(
    Table, OneObjectTriggerTest,
    ::testing::Values(
        OneObjectCase{"TriggerEnterTrue", AddTrigger<TriggerEnterTrue>, "Player", true},
        OneObjectCase{"TriggerEnterTrue1", AddTrigger<TriggerEnterTrue1>, "Player", false},
        OneObjectCase{"TriggerEnterTrue2", AddTrigger<TriggerEnterTrue2>, "gun", true},
        OneObjectCase{"TriggerEnterTrue3", AddTrigger<TriggerEnterTrue3>, "gun", false},
        OneObjectCase{"TriggerEnterTrue4", AddTrigger<TriggerEnterTrue4>, "Flame", true},
        OneObjectCase{"TriggerEnterTrue5", AddTrigger<TriggerEnterTrue5>, "Flame", false}),
    [](const auto& testCase) { return std::string(testCase.param.type); });

TEST_F(LevelTest, OneObjectTriggerWithoutItsObjectDoesNothing) {
    Entity& volume = Volume("Door Trigger");
    auto& trigger = volume.AddComponent<TriggerEnterTrue1>();
    Entity& door = Plain("Door");
    trigger.obj = &door;
    // The object goes away after it was assigned, so the trigger is left with a reference to
    // something destroyed. A matching entry must then pass without an error.
    world.DestroyNow(door);
    Enter(Walker("Player", "Player"), volume);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// ---- TriggerObjectActivation ----

TEST_F(LevelTest, ObjectIsActiveExactlyWhileThePlayerIsInside) {
    Entity& volume = Volume("Lamp Volume");
    Entity& lamp = Plain("Lamp", false);
    volume.AddComponent<TriggerObjectActivation>().objectToActivate = &lamp;
    Entity& player = Walker("Player", "Player");
    // Has the wrong tag: it neither lights the lamp on entry nor puts it out on leaving while the
    // player is still inside.
    Entity& other = Walker("Crate", "Untagged");

    Enter(other, volume);
    EXPECT_FALSE(lamp.ActiveSelf());
    Enter(player, volume);
    EXPECT_TRUE(lamp.ActiveSelf());
    // Moving about inside is no new entry; another tag leaving is ignored.
    MoveAndSettle(player, {0.5f, 0.0f, 0.5f});
    Leave(other);
    EXPECT_TRUE(lamp.ActiveSelf());
    Leave(player);
    EXPECT_FALSE(lamp.ActiveSelf());
    // A second visit works like the first, so the trigger isn't used up.
    Enter(player, volume);
    EXPECT_TRUE(lamp.ActiveSelf());
}

// ---- EdgeClimbTriggerActivate ----

TEST_F(LevelTest, EdgeClimbEnablesItsTriggerForAnyColliderAndNeverDisablesIt) {
    // Twenty units from the climb volume, so the crate doesn't touch the ledge when it enters the
    // other box.
    Entity& ledge = Volume("Ledge", {20.0f, 0.0f, 0.0f});
    auto& ledgeTrigger = *ledge.GetComponent<platform::BoxCollider>();
    // The component is switched off, not the entity, and it is the component that the climb
    // trigger enables.
    ledgeTrigger.SetEnabled(false);
    Entity& volume = Volume("Climb Volume");
    volume.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = &ledgeTrigger;

    Entity& crate = Walker("Crate", "Untagged");
    // Checks that nothing enables the ledge before an entry, so the later change must come from
    // the crate.
    Frames(2);
    EXPECT_FALSE(ledgeTrigger.Enabled());
    Enter(crate, volume);
    EXPECT_TRUE(ledgeTrigger.Enabled());
    // There is no counterpart on leaving: once enabled, the ledge stays enabled.
    Leave(crate);
    EXPECT_TRUE(ledgeTrigger.Enabled());
}

}  // namespace
}  // namespace level::test
