/*
 * Checks the graphics quality levels: a named list, the level in use and the single settings that
 * level applies. Tests go through the static calls and through the world's quality state, which
 * act on the same data, so a change made by one is read back by the other. Choosing a level
 * overwrites the single settings, and replacing the list keeps the level's index within the new
 * size. Values that don't fit are refused or clamped with a logged error. The last test covers the
 * static calls without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/json/json_node.h"
#include "platform/json/json_reader.h"
#include "platform/render/effects_recorder.h"
#include "platform/render/quality_levels.h"
#include "platform/render/quality_state.h"

namespace platform {
namespace {

using enum AnisotropicMode;

class QualityTest : public ::testing::Test {
  protected:
    QualityState& quality() { return world.GetService<QualityState>(); }

    CaptureLogSink log;
    World world;
};

TEST_F(QualityTest, AWorldStartsAtTheMediumDefaultLevel) {
    EXPECT_EQ(QualityLevels::Names(), (std::vector<std::string>{"Very Low", "Low", "Medium", "High",
                                                                "Very High", "Ultra"}));
    // Indices count from 0, so 2 is "Medium", the third name.
    EXPECT_EQ(QualityLevels::GetQualityLevel(), 2);
    EXPECT_EQ(QualityLevels::GetAntiAliasing(), 0);
    EXPECT_EQ(QualityLevels::GetAnisotropicFiltering(), Enable);
    EXPECT_EQ(QualityLevels::GetVSyncCount(), 1);
    EXPECT_EQ(QualityLevels::GetBonesPerVertex(), 2);
}

TEST_F(QualityTest, ChoosingALevelAppliesItsSettingsEveryTime) {
    QualityLevels::SetQualityLevel(5);
    EXPECT_EQ(QualityLevels::GetAntiAliasing(), 8);
    EXPECT_EQ(QualityLevels::GetAnisotropicFiltering(), ForceEnable);
    EXPECT_EQ(QualityLevels::GetBonesPerVertex(), 4);

    // Settings changed one by one last until a level is chosen again, the
    // same level included.
    EXPECT_TRUE(QualityLevels::SetAntiAliasing(2));
    // Each of the four settings is moved away from what level 5 gives, so the checks after the
    // second choice prove that all of them are applied again.
    EXPECT_TRUE(QualityLevels::SetAnisotropicFiltering(Disable));
    EXPECT_TRUE(QualityLevels::SetVSyncCount(0));
    EXPECT_TRUE(QualityLevels::SetBonesPerVertex(1));
    EXPECT_EQ(QualityLevels::GetAntiAliasing(), 2);
    QualityLevels::SetQualityLevel(5);
    EXPECT_EQ(QualityLevels::GetAntiAliasing(), 8);
    EXPECT_EQ(QualityLevels::GetAnisotropicFiltering(), ForceEnable);
    EXPECT_EQ(QualityLevels::GetVSyncCount(), 1);
    EXPECT_EQ(QualityLevels::GetBonesPerVertex(), 4);

    const std::vector<EffectEvent> changes =
        world.GetService<EffectsRecorder>().EventsOf(EffectKind::QualityLevel);
    // Two choices give two events although the second names the level already in use. The single
    // setters in between add none of this kind.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].detail, "Ultra");
    // The event's value is the level's index, and its detail is the level's name.
    EXPECT_EQ(changes[1].value, 5.0f);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(QualityTest, ALevelOutsideTheListIsClampedToIt) {
    QualityLevels::SetQualityLevel(-1);
    EXPECT_EQ(QualityLevels::GetQualityLevel(), 0);
    // One past the end: six levels have the indices 0 to 5.
    QualityLevels::SetQualityLevel(6);
    EXPECT_EQ(QualityLevels::GetQualityLevel(), 5);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"There is no quality level -1 (there are 6); level 0 is used.",
                                  "There is no quality level 6 (there are 6); level 5 is used."}));
}

TEST_F(QualityTest, SettingsOutsideTheirValuesAreRefused) {
    struct Case {
        int value;
        bool accepted;
    };
    const std::vector<Case> samples = {{0, true},  {2, true},  {4, true},   {8, true},
                                       {1, false}, {3, false}, {16, false}, {-2, false}};
    for (const Case& c : samples) {
        // Starts from a known accepted value, so a refused one can be seen to leave 4 in place and
        // not the result of an earlier round.
        quality().SetAntiAliasing(4);
        EXPECT_EQ(quality().SetAntiAliasing(c.value), c.accepted) << c.value;
        EXPECT_EQ(quality().AntiAliasing(), c.accepted ? c.value : 4) << c.value;
    }
    // Tests both ends of the range 0 to 4 and the first value beyond each.
    const std::vector<Case> vSync = {{0, true}, {4, true}, {-1, false}, {5, false}};
    for (const Case& c : vSync)
        EXPECT_EQ(quality().SetVSyncCount(c.value), c.accepted) << c.value;
    const std::vector<Case> bones = {{1, true}, {2, true}, {4, true}, {0, false}, {3, false}};
    for (const Case& c : bones)
        EXPECT_EQ(quality().SetBonesPerVertex(c.value), c.accepted) << c.value;
    EXPECT_TRUE(quality().SetAnisotropicFiltering(ForceEnable));
    // The valid modes are 0 to 2, so 3 is the first number past them; the cast is the way to get
    // it into the enum.
    EXPECT_FALSE(quality().SetAnisotropicFiltering(static_cast<AnisotropicMode>(3)));
    EXPECT_EQ(quality().AnisotropicFiltering(), ForceEnable);

    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    // Four refusals for anti-aliasing, two for the sync count, two for bones and one for filtering
    // make 9. The first message of each group is thus at 0, 4, 6 and 8.
    ASSERT_EQ(errors.size(), 9u);
    EXPECT_EQ(errors[0],
              "Anti-aliasing takes 0, 2, 4 or 8 samples; the setting is unchanged. "
              "Asked for 1");
    EXPECT_EQ(errors[4],
              "The vertical sync count lies between 0 and 4; the setting is "
              "unchanged. Asked for -1");
    EXPECT_EQ(errors[6],
              "Skinned vertices take 1, 2 or 4 bones; the setting is unchanged. "
              "Asked for 0");
    EXPECT_EQ(errors[8],
              "Anisotropic filtering is 0 (off), 1 (per texture) or 2 (forced); "
              "the setting is unchanged. Asked for 3");
}

TEST_F(QualityTest, ABadListIsRefusedAndTheCurrentOneKept) {
    EXPECT_FALSE(quality().SetLevels({}));
    // The first entry is valid and the second has 3 as its antiAliasing. One bad entry refuses the
    // whole list, and the error names it by index and name.
    std::vector<QualityLevel> bad = {{"Fast", 0, Disable, 0, 1}, {"Pretty", 3, Enable, 1, 2}};
    EXPECT_FALSE(quality().SetLevels(bad));
    EXPECT_EQ(quality().Count(), 6);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "The list of quality levels is empty; the current list is kept.",
                  "The list of quality levels is refused and the current one kept: level 1 "
                  "(\"Pretty\") has an invalid antiAliasing."}));

    // Chosen while six levels exist, so that index 4 no longer fits once the list shrinks to two.
    QualityLevels::SetQualityLevel(4);
    bad[1].antiAliasing = 4;
    EXPECT_TRUE(quality().SetLevels(bad));
    EXPECT_EQ(QualityLevels::Names(), (std::vector<std::string>{"Fast", "Pretty"}));
    EXPECT_EQ(QualityLevels::GetQualityLevel(), 1) << "the index is kept inside the new list";
    // The setting comes from "Pretty" in the new list, so replacing the list also applies the
    // level it ends up on.
    EXPECT_EQ(QualityLevels::GetAntiAliasing(), 4);
}

// Content reads the project's list through the levels' description.
class ErrorsOnly : public FieldReadContext {
  public:
    // Quality levels hold a name, numbers and a mode but no object references, so there is nothing
    // to look up.
    Object* ResolveReference(const JsonNode&, const FieldCodec&) override { return nullptr; }
    // Copies the reason into a string of its own, because a string_view doesn't keep its text
    // alive after the call.
    void Error(const JsonNode&, std::string_view reason) override { errors.emplace_back(reason); }
    std::vector<std::string> errors;
};

TEST_F(QualityTest, ContentGivesTheListByTheLevelsDescription) {
    // "High" leaves out vSyncCount and bonesPerVertex on purpose, to show what a missing setting
    // becomes.
    const JsonParseResult parsed = JsonReader::Parse(R"([
        {"name": "Low", "antiAliasing": 0, "anisotropicFiltering": "Disable",
         "vSyncCount": 0, "bonesPerVertex": 1},
        {"name": "High", "antiAliasing": 8, "anisotropicFiltering": "ForceEnable"}
    ])");
    ASSERT_TRUE(parsed.Ok());
    std::vector<QualityLevel> levels;
    ErrorsOnly context;
    // ASSERT stops the test here when reading fails, before the entries are indexed below.
    ASSERT_TRUE(
        CodecFor<std::vector<QualityLevel>>().Read(&levels, parsed.Document().Root(), context));
    EXPECT_TRUE(context.errors.empty());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].anisotropicFiltering, ForceEnable);
    EXPECT_EQ(levels[1].bonesPerVertex, 2) << "a missing setting keeps its default";
    EXPECT_TRUE(quality().SetLevels(levels));
    // The world started at level 2, which a list of two does not have, so the index drops to 1 and
    // the settings of "High" apply.
    EXPECT_EQ(quality().Level(), 1);
    EXPECT_EQ(quality().AntiAliasing(), 8);
}

TEST(QualityWithoutWorld, CallsAreLoggedAndGiveANewWorldsValues) {
    CaptureLogSink log;
    // The getters fall back to the values a new world starts with, so a caller gets a usable
    // number and not an error code.
    EXPECT_EQ(QualityLevels::GetQualityLevel(), QualityState::DEFAULT_LEVEL);
    EXPECT_EQ(QualityLevels::GetBonesPerVertex(), 2);
    EXPECT_FALSE(QualityLevels::SetAntiAliasing(2));
    // One error for each of the three static calls above, the getters included.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(log.Texts()[0],
              "QualityLevels::GetQualityLevel was called while no world exists; the call is "
              "ignored.");
}

}  // namespace
}  // namespace platform
