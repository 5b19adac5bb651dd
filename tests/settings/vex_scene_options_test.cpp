/*
 * Creates a Vex_SceneOptions with various stored preferences and checks the quality state and
 * audio volume straight after, with no frame in between. The fixture first gives the levels and
 * the volume recognisable values, so that a setting left alone can be seen. A missing option key
 * turns its option off, while a missing level or volume keeps the current one. Stored options
 * outside their table change nothing, but a stored level outside the list is clamped with a
 * warning.
 */
#include "settings/vex_scene_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/audio_listener.h"
#include "platform/render/quality_levels.h"
#include "settings/vex_keys.h"
#include "tests/settings/settings_fixture.h"

namespace settings::testing {
namespace {

using platform::AnisotropicMode;

// Four levels whose own settings differ from every value a table gives, so
// that "left unchanged" is told apart from "set": 6 samples can't be stored,
// so the level carries 8 samples, filtering Enable, 3 blanks, 2 bones.
class VexSceneOptionsTest : public SettingsFixture {
  protected:
    VexSceneOptionsTest() {
        std::vector<platform::QualityLevel> levels(4);
        for (int i = 0; i < 4; ++i) {
            platform::QualityLevel& level = levels[static_cast<std::size_t>(i)];
            level.name = "L" + std::to_string(i);
            level.antiAliasing = 8;
            level.anisotropicFiltering = AnisotropicMode::Enable;
            level.vSyncCount = 3;
            level.bonesPerVertex = 2;
        }
        quality().SetLevels(levels);
        // Level 1 is neither end of the list, so neither a reset to 0 nor a clamp to 3 could pass
        // for "kept".
        quality().SetLevel(1);
        // The volume is static state that outlives a test, so it is set for each one; another test
        // leaves it at 0.25.
        platform::AudioListener::SetVolume(0.8f);
    }
    // Created between frames, the component does its work before this returns. Repeated calls add
    // further entities and leave the earlier ones in place.
    void Create() { world.CreateEntity("options").AddComponent<Vex_SceneOptions>(); }
};

TEST_F(VexSceneOptionsTest, FreshInstallTurnsTheOptionsOffAndKeepsLevelAndVolume) {
    Create();
    EXPECT_EQ(quality().Level(), 1);
    EXPECT_EQ(quality().AnisotropicFiltering(), AnisotropicMode::Disable);
    EXPECT_EQ(quality().AntiAliasing(), 0);
    EXPECT_EQ(quality().VSyncCount(), 0);
    // The lowest choice is 1 bone and not 0, as the blend weight cases in the next test also show.
    EXPECT_EQ(quality().BonesPerVertex(), 1);
    EXPECT_FLOAT_EQ(platform::AudioListener::Volume(), 0.8f);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(VexSceneOptionsTest, StoredValuesGoThroughTheirTablesAndOthersChangeNothing) {
    // The defaults are the level's own values, so a row is written only as far as the column it
    // changes. {BlendWeight, 2, 8, 4} expects 4 bones and leaves vSync at 3 and anisotropic at 1.
    struct Case {
        std::string_view key;
        int stored;
        // What the setting reads afterwards; the level's own value when unchanged.
        int antiAliasing = 8;
        int bones = 2;
        int vSync = 3;
        int anisotropic = 1;
    };
    // Each case stores one key; the other keys are stored out of range so that
    // they leave their settings at the level's values.
    const std::vector<Case> cases = {
        {VexKeys::AntiAliasing, 0, 0},          {VexKeys::AntiAliasing, 1, 2},
        {VexKeys::AntiAliasing, 2, 4},          {VexKeys::AntiAliasing, 3, 8},
        {VexKeys::AntiAliasing, 4, 8},          {VexKeys::AntiAliasing, -1, 8},
        {VexKeys::BlendWeight, 0, 8, 1},        {VexKeys::BlendWeight, 1, 8, 2},
        {VexKeys::BlendWeight, 2, 8, 4},        {VexKeys::BlendWeight, 3, 8, 2},
        {VexKeys::VSync, 0, 8, 2, 0},           {VexKeys::VSync, 2, 8, 2, 2},
        {VexKeys::VSync, 3, 8, 2, 3},           {VexKeys::VSync, -1, 8, 2, 3},
        {VexKeys::AnisoStropic, 0, 8, 2, 3, 0}, {VexKeys::AnisoStropic, 2, 8, 2, 3, 2},
        {VexKeys::AnisoStropic, 3, 8, 2, 3, 1}, {VexKeys::AnisoStropic, -2, 8, 2, 3, 1},
    };
    // The quality state isn't reset between cases here, so the expected values also require Create
    // to bring back the level's own settings first. After BlendWeight 2 has given 4 bones,
    // BlendWeight 3 expects 2 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        preferences.DeleteAll();
        for (std::string_view key :
             {VexKeys::AntiAliasing, VexKeys::BlendWeight, VexKeys::VSync, VexKeys::AnisoStropic})
            preferences.SetInt(key, 99);
        // Must follow the loop, which stores 99 under all four keys, including the one being
        // tested.
        preferences.SetInt(c.key, c.stored);
        Create();
        EXPECT_EQ(quality().AntiAliasing(), c.antiAliasing);
        EXPECT_EQ(quality().BonesPerVertex(), c.bones);
        EXPECT_EQ(quality().VSyncCount(), c.vSync);
        EXPECT_EQ(static_cast<int>(quality().AnisotropicFiltering()), c.anisotropic);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(VexSceneOptionsTest, StoredLevelAndVolumeAreApplied) {
    preferences.SetInt(VexKeys::Quality, 3);
    preferences.SetFloat(VexKeys::Volumen, 0.25f);
    Create();
    EXPECT_EQ(quality().Level(), 3);
    EXPECT_FLOAT_EQ(platform::AudioListener::Volume(), 0.25f);
}

// The list of levels may have been shortened since the level was stored.
TEST_F(VexSceneOptionsTest, AStoredLevelOutsideTheListIsClampedWithOneWarning) {
    // The list holds levels 0 to 3, so 7 becomes 3 and -1 becomes 0.
    for (const auto& [stored, level] : {std::pair{7, 3}, std::pair{-1, 0}}) {
        // Cleared for each case, so that the count of 1 belongs to this Create alone.
        log.Clear();
        preferences.SetInt(VexKeys::Quality, stored);
        Create();
        EXPECT_EQ(quality().Level(), level);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(VexSceneOptionsTest, TheTwoUnreadKeysAreNamed) {
    EXPECT_EQ(VexKeys::Resolution, "VexResolution");
    EXPECT_EQ(VexKeys::FullScreen, "VexFullScreen");
    preferences.SetInt(VexKeys::Resolution, 3);
    preferences.SetInt(VexKeys::FullScreen, 1);
    Create();
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
}  // namespace settings::testing
