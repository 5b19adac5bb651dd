#pragma once
// A world with a fixed frame time and builders for the trigger volumes and the
// tagged colliders that walk into them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"

namespace level::test {

class LevelTest : public ::testing::Test {
  protected:
    static constexpr double FRAME = 1.0 / 50.0;

    // A 2 x 2 x 2 trigger box at `position`.
    platform::Entity& Volume(const std::string& name, const platform::Vector3& position = {}) {
        platform::Entity& e = world.CreateEntity(name);
        e.GetTransform().SetPosition(position);
        auto& box = e.AddComponent<platform::BoxCollider>();
        box.size = {2.0f, 2.0f, 2.0f};
        box.isTrigger = true;
        return e;
    }
    // A small solid sphere with `tag`, parked far from every volume.
    platform::Entity& Walker(const std::string& name, const std::string& tag) {
        platform::Entity& e = world.CreateEntity(name);
        e.SetTag(tag);
        e.GetTransform().SetPosition(FAR_AWAY);
        e.AddComponent<platform::SphereCollider>().radius = 0.25f;
        return e;
    }
    // Moves the walker to `position` and runs frames until the physics step of
    // the first one has delivered its notifications and the next frame ran.
    void MoveAndSettle(platform::Entity& walker, const platform::Vector3& position) {
        walker.GetTransform().SetPosition(position);
        Frames(2);
    }
    void Enter(platform::Entity& walker, const platform::Entity& volume) {
        MoveAndSettle(walker, volume.GetTransform().Position());
    }
    void Leave(platform::Entity& walker) { MoveAndSettle(walker, FAR_AWAY); }

    platform::Entity& Plain(const std::string& name, bool active = true) {
        platform::Entity& e = world.CreateEntity(name);
        e.SetActive(active);
        return e;
    }

    void Frames(int count) { world.Run(count, FRAME); }

    static constexpr platform::Vector3 FAR_AWAY{100.0f, 0.0f, 100.0f};

    platform::CaptureLogSink log;
    platform::World world;
};

}  // namespace level::test
