#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/vector3.h"

namespace platform {

class Entity;

// Recent positions of followed entities, for the short trails of bullets and
// the like in pictures. An entity is followed when its name starts with one of
// the followed name prefixes or its tag is one of the followed tags. The
// positions are taken at the end of every frame while the entity is active;
// a destroyed entity's trail goes with it.
//
// Install it before the frames to record (world.GetService<PictureTrails>()).
class PictureTrails : public WorldSystem {
  public:
    static constexpr int DEFAULT_LENGTH = 12;
    static constexpr int MAX_LENGTH = 10000;

    struct Trail {
        ObjectId entity;
        std::vector<Vector3> points;  // oldest first
    };

    explicit PictureTrails(World& world) : world_(world) {}

    // An empty prefix or tag is refused with a logged error (it would follow
    // every entity, or none).
    void FollowNamePrefix(std::string prefix);
    void FollowTag(std::string tag);
    bool Follows(const Entity& entity) const;

    // Positions kept per entity, 2 to MAX_LENGTH; anything else is refused with a
    // logged error and the length stays.
    bool SetLength(int points);
    int Length() const { return length_; }

    // Trails of live entities, in the order they were first seen.
    const std::vector<Trail>& Trails() const { return trails_; }
    const Trail* TrailOf(const Entity& entity) const;
    void Clear() { trails_.clear(); }

    // Records the followed entities' positions now (the frame loop calls it at
    // the end of every frame).
    void Record();
    void OnEndOfFrame(World& world) override;

  private:
    World& world_;
    std::vector<std::string> prefixes_;
    std::vector<std::string> tags_;
    std::vector<Trail> trails_;
    int length_ = DEFAULT_LENGTH;
};

}  // namespace platform
