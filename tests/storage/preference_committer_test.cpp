/*
 * Runs a World with a PreferenceCommitter system and checks through a second connection that each
 * step's preference change is already in the database.
 */
#include "platform/storage/preference_committer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/sqlite_preference_store.h"

namespace platform {
namespace {

std::filesystem::path TempFolder() {
    const char* root = std::getenv("GAME_TEST_TMP");
    auto folder =
        (root != nullptr ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) /
        "preference_committer";
    // The folder name is fixed, so values left by an earlier run have to go first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

struct Scorer : Component {
    int frames = 0;
    void OnUpdate() override { PreferenceStore::Current().SetInt("frames", ++frames); }
};

TEST(PreferenceCommitter, EachFramesChangesReachTheFileAtTheEndOfThatFrame) {
    const auto file = TempFolder() / "prefs.db";
    SqlitePreferenceStore store(file);
    // Scorer writes through Current(), so the store is installed before the first step.
    PreferenceStore::SetCurrent(&store);
    {
        World world;
        PreferenceCommitter committer;
        world.AddSystem(&committer);
        world.CreateEntity("scorer").AddComponent<Scorer>();
        world.Step(0.02);
        world.Step(0.02);
        SqlitePreferenceStore reader(file);  // a second look at the file, as after a kill
        // The first store is still open, so the value can't come from a save at close.
        EXPECT_EQ(reader.GetInt("frames"), 2);
        world.RemoveSystem(&committer);
    }
    PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace platform
