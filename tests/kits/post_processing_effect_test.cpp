/*
 * Switches a post-processing effect through its own flag and through its entity, then reads the
 * resulting events back from the world's EffectsRecorder in order.
 */
#include "platform/kits/post_processing_effect.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/effects_recorder.h"

namespace platform {
namespace {

TEST(PostProcessingEffectTest, EveryOnAndOffIsRecordedWithTheEffectName) {
    World world;
    Entity& camera = world.CreateEntity("camera");
    PostProcessingEffect& effect = camera.AddComponent<PostProcessingEffect>();
    // Adding the component to an active entity has already recorded the first "on", hence four
    // events from three switches.
    effect.SetEnabled(false);
    effect.SetEnabled(true);
    // The component's own flag stays true here; the inactive entity turns it off.
    camera.SetActive(false);
    EXPECT_FALSE(effect.IsOn());
    const auto events = world.GetService<EffectsRecorder>().Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, EffectKind::PostProcessingOn);
    EXPECT_EQ(events[1].kind, EffectKind::PostProcessingOff);
    EXPECT_EQ(events[2].kind, EffectKind::PostProcessingOn);
    EXPECT_EQ(events[3].kind, EffectKind::PostProcessingOff);
    EXPECT_EQ(events[0].detail, "Bloom");
    EXPECT_EQ(events[0].objectName, "camera");
    EXPECT_EQ(EffectKindName(EffectKind::PostProcessingOff), "PostProcessingOff");
}

}  // namespace
}  // namespace platform
