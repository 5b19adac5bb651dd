#include "platform/picture/picture_trails.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

constexpr std::string_view EMPTY_PREFIX =
    "PictureTrails cannot follow an empty name prefix; it is ignored.";
constexpr std::string_view EMPTY_TAG = "PictureTrails cannot follow an empty tag; it is ignored.";

}  // namespace

void PictureTrails::FollowNamePrefix(std::string prefix) {
    if (prefix.empty()) {
        Log::Error(EMPTY_PREFIX);
        return;
    }
    if (std::find(prefixes_.begin(), prefixes_.end(), prefix) == prefixes_.end())
        prefixes_.push_back(std::move(prefix));
}

void PictureTrails::FollowTag(std::string tag) {
    if (tag.empty()) {
        Log::Error(EMPTY_TAG);
        return;
    }
    if (std::find(tags_.begin(), tags_.end(), tag) == tags_.end()) tags_.push_back(std::move(tag));
}

bool PictureTrails::Follows(const Entity& entity) const {
    const std::string& name = entity.Name();
    for (const std::string& prefix : prefixes_)
        if (name.starts_with(prefix)) return true;
    for (const std::string& tag : tags_)
        if (entity.CompareTag(tag)) return true;
    return false;
}

bool PictureTrails::SetLength(int points) {
    if (points < 2 || points > MAX_LENGTH) {
        Log::Error("PictureTrails length must be 2 to " + std::to_string(MAX_LENGTH) +
                   " positions; " + std::to_string(points) + " is ignored.");
        return false;
    }
    length_ = points;
    for (Trail& trail : trails_)
        if (trail.points.size() > static_cast<std::size_t>(length_))
            trail.points.erase(trail.points.begin(),
                               trail.points.end() - static_cast<std::ptrdiff_t>(length_));
    return true;
}

const PictureTrails::Trail* PictureTrails::TrailOf(const Entity& entity) const {
    for (const Trail& trail : trails_)
        if (trail.entity == entity.Id()) return &trail;
    return nullptr;
}

void PictureTrails::Record() {
    std::erase_if(trails_, [](const Trail& t) { return !Object::IsAlive(t.entity); });
    if (prefixes_.empty() && tags_.empty()) return;
    for (Entity* entity : world_.AllEntities()) {
        if (entity->Destroying() || !entity->ActiveInHierarchy() || !Follows(*entity)) continue;
        auto it = std::find_if(trails_.begin(), trails_.end(),
                               [entity](const Trail& t) { return t.entity == entity->Id(); });
        Trail* trail = it != trails_.end() ? &*it : &trails_.emplace_back(Trail{entity->Id(), {}});
        trail->points.push_back(entity->GetTransform().Position());
        if (trail->points.size() > static_cast<std::size_t>(length_))
            trail->points.erase(trail->points.begin());
    }
}

void PictureTrails::OnEndOfFrame(World& /*world*/) {
    Record();
}

}  // namespace platform
