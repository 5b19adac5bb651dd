/*
 * Puts MorselRemover and MorselRemover_ through scene loads, frames and direct calls, then checks
 * which decorations are active, what "hideObjects" holds and what was logged. The tests register
 * scenes and store preferences before Load, because a scene's builder runs during the load.
 * MorselRemover searches and applies within the load and repeats this for later scenes, so its
 * results can be read without a frame. MorselRemover_ waits for its start in the next frame and
 * applies once. In both, the first instance survives loads, and the entity of a later copy goes at
 * the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/morsel_remover.h"
#include "settings/morsel_remover_.h"
#include "tests/settings/settings_fixture.h"

namespace settings::testing {
namespace {

class ObjectHidingTest : public SettingsFixture {
  protected:
    // Scene 0: the remover and two decorations; scene 1: two other
    // decorations and a copy of the remover, as a menu and a level would be.
    template <class Remover>
    void TwoScenes(bool offObjects = false) {
        // The builder runs later, at Load, when this call has long returned, so the flag is
        // captured by value.
        AddScene("first", [offObjects](World& w) {
            Entity& e = w.CreateEntity("remover");
            // The branch not taken is not compiled, so a Remover without an offObjects field still
            // fits this template; for such a type the argument has no effect.
            if constexpr (std::is_same_v<Remover, MorselRemover>)
                e.AddComponent<Remover>().offObjects = offObjects;
            else
                e.AddComponent<Remover>();
            Decoration(w, "tree");
            Decoration(w, "rock");
        });
        AddScene("second", [offObjects](World& w) {
            Entity& e = w.CreateEntity("remover copy");
            if constexpr (std::is_same_v<Remover, MorselRemover>)
                e.AddComponent<Remover>().offObjects = offObjects;
            else
                e.AddComponent<Remover>();
            Decoration(w, "bush");
            Decoration(w, "flower");
        });
    }
    // Walks all entities instead of using Find, which passes over inactive ones. An unknown name
    // fails the test as well as returning false, so EXPECT_FALSE(Active(...)) can't pass on a
    // misspelt name. With duplicate names the first one found decides.
    bool Active(const char* name) {
        for (Entity* e : world.AllEntities())
            if (e->Name() == name) return e->ActiveSelf();
        ADD_FAILURE() << "no entity " << name;
        return false;
    }
    // Unlike Active, records no failure for a missing name, so that absence can itself be the
    // expected result.
    bool Exists(const char* name) {
        for (Entity* e : world.AllEntities())
            if (e->Name() == name) return true;
        return false;
    }
};

TEST_F(ObjectHidingTest, FirstStartWritesOffObjectsAndEveryLaterSceneFollowsIt) {
    TwoScenes<MorselRemover>(/*offObjects=*/true);
    Load(0);
    // The default -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(preferences.GetInt("hideObjects", -1), 1);
    EXPECT_FALSE(Active("tree"));
    EXPECT_FALSE(Active("rock"));
    Frames(2);
    Load(1);
    // The copy leaves only at the end of a frame; without this one "remover copy" would still
    // exist below.
    Frames(1);
    EXPECT_FALSE(Active("bush"));
    EXPECT_FALSE(Active("flower"));
    EXPECT_TRUE(Active("remover")) << "the singleton survives the load";
    EXPECT_FALSE(Exists("remover copy")) << "the copy destroyed its own entity";
    EXPECT_EQ(log.Count(LogLevel::Info), 0u);
}

TEST_F(ObjectHidingTest, StoredOptionWinsOverOffObjects) {
    // A stored 0 counts as present, so offObjects = true must neither overwrite it nor hide
    // anything.
    preferences.SetInt("hideObjects", 0);
    TwoScenes<MorselRemover>(/*offObjects=*/true);
    Load(0);
    EXPECT_EQ(preferences.GetInt("hideObjects", -1), 0);
    EXPECT_TRUE(Active("tree"));
    preferences.SetInt("hideObjects", 7);  // any value above 0 hides
    Load(1);
    EXPECT_FALSE(Active("bush"));
}

TEST_F(ObjectHidingTest, ACopyWritesTheMissingKeyButRegistersNoHandlerAndSearchesNothing) {
    TwoScenes<MorselRemover>();
    Load(0);
    MorselRemover* first = MorselRemover::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world.SceneLoaded().Count(), 1u);

    // The key was removed meanwhile; the copy in the next scene writes it again.
    preferences.DeleteKey("hideObjects");
    // Each round reloads scene 1 and brings a new copy. A handler left behind by a copy would
    // raise the count above 1, and a search that appended would give 2 + 3 * 2 = 8 objects instead
    // of 2.
    for (int i = 0; i < 3; ++i) {
        Load(1);
        Frames(1);
    }
    EXPECT_EQ(MorselRemover::Instance(), first);
    EXPECT_EQ(preferences.GetInt("hideObjects", -1), 0);
    EXPECT_EQ(world.SceneLoaded().Count(), 1u) << "one handler, the singleton's";
    ASSERT_TRUE(first->ObjectsToRemove().has_value());
    EXPECT_EQ(first->ObjectsToRemove()->size(), 2u) << "bush and flower of the last load";
}

TEST_F(ObjectHidingTest, ACopyIsEnabledBeforeItsEntityGoesButDoesNotSearchOrApply) {
    TwoScenes<MorselRemover>();
    Load(0);
    Frames(1);
    world.Find("tree")->SetActive(false);
    preferences.SetInt("hideObjects", 0);
    // Created between frames: its creation and enable steps run now, the
    // destruction of its entity at the end of the next frame.
    MorselRemover& copy = world.CreateEntity("late copy").AddComponent<MorselRemover>();
    // No value means that this instance has never searched, which differs from a search that found
    // nothing.
    EXPECT_FALSE(copy.ObjectsToRemove().has_value());
    EXPECT_EQ(world.SceneLoaded().Count(), 1u);
    EXPECT_FALSE(Active("tree")) << "the copy applied nothing";
    // The entity of the copy is destroyed at the end of this frame, so the reference must not be
    // used after it.
    Frames(1);
    EXPECT_FALSE(Exists("late copy"));
}

TEST_F(ObjectHidingTest, EnablingAgainKeepsOneSceneLoadHandler) {
    TwoScenes<MorselRemover>();
    Load(0);
    MorselRemover& remover = *MorselRemover::Instance();
    // The first enabling came with the load. If disabling kept the handler and enabling added
    // another, three rounds would leave 4 instead of 1.
    for (int i = 0; i < 3; ++i) {
        remover.SetEnabled(false);
        remover.SetEnabled(true);
    }
    EXPECT_EQ(world.SceneLoaded().Count(), 1u);
}

TEST_F(ObjectHidingTest, BeforeAnySearchTheFirstGenerationLogsAndChangesNothing) {
    AddScene("disabled", [](World& w) {
        Entity& e = w.CreateEntity("remover");
        // Disabled while the scene is still being built: the instance registers itself, so
        // Instance() works below, but the enable step that would search doesn't run.
        e.AddComponent<MorselRemover>().SetEnabled(false);
        Decoration(w, "tree");
    });
    Load(0);
    MorselRemover& remover = *MorselRemover::Instance();
    EXPECT_FALSE(remover.ObjectsToRemove().has_value());
    remover.SetObjectsNotActive();
    remover.SetObjectsActive();
    // One record for each of the two calls; the text says that the array of objects is not loaded.
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Массив объектов не загружен",
                                                                   "Массив объектов не загружен"}));
    EXPECT_TRUE(Active("tree"));
}

TEST_F(ObjectHidingTest, AnEmptySceneGivesAnEmptySearchedArray) {
    AddScene("bare", [](World& w) { w.CreateEntity("remover").AddComponent<MorselRemover>(); });
    Load(0);
    MorselRemover& remover = *MorselRemover::Instance();
    // The array has a value but no elements: the search ran and found nothing. Both calls then
    // have nothing to loop over, and the message for a missing search must not appear.
    ASSERT_TRUE(remover.ObjectsToRemove().has_value());
    EXPECT_TRUE(remover.ObjectsToRemove()->empty());
    remover.SetObjectsNotActive();
    remover.SetObjectsActive();
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(ObjectHidingTest, HiddenObjectsAreNotFoundAgainByANewSearch) {
    AddScene("one", [](World& w) {
        w.CreateEntity("remover").AddComponent<MorselRemover>();
        Decoration(w, "tree");
        Decoration(w, "fence", /*active=*/false);
    });
    Load(0);
    MorselRemover& remover = *MorselRemover::Instance();
    EXPECT_EQ(remover.ObjectsToRemove()->size(), 1u) << "the inactive fence is not found";
    remover.SetObjectsNotActive();
    EXPECT_FALSE(Active("tree"));
    // A new search (here by enabling again) runs before they are shown: the
    // hidden tree is no longer found and can't be brought back.
    remover.SetEnabled(false);
    remover.SetEnabled(true);
    // The tree is inactive by now and the fence was from the beginning, so the second search
    // replaces the array of one with an empty one.
    EXPECT_TRUE(remover.ObjectsToRemove()->empty());
    remover.SetObjectsActive();
    EXPECT_FALSE(Active("tree"));
    EXPECT_FALSE(Active("fence"));
}

TEST_F(ObjectHidingTest, DestroyedElementsAreSkipped) {
    AddScene("one", [](World& w) {
        w.CreateEntity("remover").AddComponent<MorselRemover_>();
        Decoration(w, "tree");
        Decoration(w, "rock");
    });
    Load(0);
    // MorselRemover_ searches in its start, which this frame runs. Without it there would be no
    // array, and the call below would do nothing.
    Frames(1);
    // Destroyed after the search, so the array still has an entry for the tree. The loop has to
    // pass over it and go on to the rock.
    world.DestroyNow(world.Find("tree"));
    MorselRemover_::Instance()->SetObjectsNotActive();
    EXPECT_FALSE(Active("rock"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ObjectHidingTest, SecondGenerationAppliesOnceInItsOwnSceneAndWritesNothing) {
    preferences.SetInt("hideObjects", 1);
    TwoScenes<MorselRemover_>();
    Load(0);
    MorselRemover_& remover = *MorselRemover_::Instance();
    EXPECT_FALSE(remover.ObjectsToRemove().has_value()) << "not started yet";
    remover.SetObjectsNotActive();  // nothing to do before the start, nothing logged
    EXPECT_TRUE(Active("tree"));
    // The start runs here: it finds the stored 1, searches the scene and hides both decorations.
    Frames(1);
    EXPECT_FALSE(Active("tree"));
    EXPECT_FALSE(Active("rock"));

    Load(1);
    Frames(2);
    EXPECT_EQ(MorselRemover_::Instance(), &remover);
    EXPECT_FALSE(Exists("remover copy"));
    EXPECT_TRUE(Active("bush")) << "objects of later scenes are never in its array";
    remover.SetObjectsActive();
    EXPECT_TRUE(Active("bush"));
    // With no scene-load handler nothing prompts a second search, which is why the bush stays
    // active although 1 is still stored.
    EXPECT_EQ(world.SceneLoaded().Count(), 0u);
    EXPECT_TRUE(log.Records().empty());

    // Reloading scene 0 with an empty store makes another copy; neither it nor the surviving
    // instance may write the key.
    preferences.DeleteAll();
    Load(0);
    Frames(1);
    EXPECT_FALSE(preferences.HasKey("hideObjects"));
}

TEST_F(ObjectHidingTest, SecondGenerationCopyDoesNotStartEvenWhenMadeInAFrame) {
    AddScene("one", [](World& w) {
        w.CreateEntity("remover").AddComponent<MorselRemover_>();
        Decoration(w, "tree");
    });
    Load(0);
    Frames(1);
    // Stored only after the first instance has started with the key missing, so nothing but a
    // second start could act on the 1 and hide the tree.
    preferences.SetInt("hideObjects", 1);
    // A copy made between frames starts in the next frame, before the end of
    // that frame removes it: it must not search or hide.
    Entity& copy = world.CreateEntity("late copy");
    auto& late = copy.AddComponent<MorselRemover_>();
    // The Ref turns false once the component is destroyed, whereas the plain reference would
    // dangle after the frame.
    Ref<MorselRemover_> lateRef = late;
    Frames(1);
    EXPECT_FALSE(lateRef);
    EXPECT_TRUE(Active("tree"));
}

}  // namespace
}  // namespace settings::testing
