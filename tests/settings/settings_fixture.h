#pragma once
// A world with fixed 50 ms frames, an in-memory preference store, a captured
// log and a build list of small scenes made by the test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/quality_state.h"
#include "platform/storage/memory_preference_store.h"
#include "settings/removable_object.h"

namespace settings::testing {

using platform::CaptureLogSink;
using platform::Entity;
using platform::LogLevel;
using platform::Ref;
using platform::World;

class SettingsFixture : public ::testing::Test {
  protected:
    static constexpr double FRAME = 0.05;

    SettingsFixture() {
        platform::PreferenceStore::SetCurrent(&preferences);
        platform::Application::Reset();
    }
    ~SettingsFixture() override {
        platform::PreferenceStore::SetCurrent(nullptr);
        platform::Application::Reset();
    }

    void Frames(int count) { world.Run(count, FRAME); }

    // A scene whose build runs `build`; its index is the order of addition.
    void AddScene(const std::string& name, std::function<void(World&)> build) {
        world.AddScene(name, std::move(build));
    }
    // Loads now when between frames, else at the end of the frame.
    void Load(int index) { world.LoadScene(index); }

    // An entity marked as decorative.
    static Entity& Decoration(World& w, const std::string& name, bool active = true) {
        Entity& e = w.CreateEntity(name);
        e.AddComponent<RemovableObject>();
        e.SetActive(active);
        return e;
    }

    // Quality levels named "L0" .. "L<count-1>", level 0 current.
    void Levels(int count) {
        std::vector<platform::QualityLevel> levels;
        for (int i = 0; i < count; ++i) {
            platform::QualityLevel level;
            level.name = "L" + std::to_string(i);
            levels.push_back(level);
        }
        ASSERT_TRUE(quality().SetLevels(std::move(levels)));
        quality().SetLevel(0);
    }
    platform::QualityState& quality() { return world.GetService<platform::QualityState>(); }

    platform::MemoryPreferenceStore preferences;
    CaptureLogSink log;
    World world;
};

}  // namespace settings::testing
