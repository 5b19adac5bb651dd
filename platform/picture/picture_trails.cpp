/*
 * Samples the positions of followed entities and keeps a bounded history for each. Prefixes and
 * tags set the rule, Follows applies it, and Record, run at the end of a frame, first drops stale
 * trails and then adds one point per active followed entity. Trails refer to entities by id, never
 * by pointer, so a destroyed entity is noticed at the next lookup.
 */
#include "platform/picture/picture_trails.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

constexpr std::string_view EMPTY_PREFIX =
    "PictureTrails cannot follow an empty name prefix; it is ignored.";
constexpr std::string_view EMPTY_TAG = "PictureTrails cannot follow an empty tag; it is ignored.";

// Packs both parts of the id into one hashable number, index in the upper half: index 3,
// generation 2 gives 0x300000002. Ids that differ only in generation get different keys.
std::uint64_t Key(ObjectId id) {
    return static_cast<std::uint64_t>(id.index) << 32 | id.generation;
}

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
    // Shortening takes effect at once and drops the oldest points: 12 points cut to 5 lose the
    // first 7. Record relies on this, as it removes at most one point per call.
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
    // A trail goes with its entity, and when the entity is no longer followed
    // (renamed, retagged).
    std::erase_if(trails_, [this](const Trail& t) {
        const auto* entity = static_cast<const Entity*>(Object::Find(t.entity));
        return entity == nullptr || !Follows(*entity);
    });
    // With no rules left Follows is false for everything, so the step above has already emptied
    // the list.
    if (prefixes_.empty() && tags_.empty()) return;
    std::unordered_map<std::uint64_t, std::size_t> index;
    index.reserve(trails_.size());
    for (std::size_t i = 0; i < trails_.size(); ++i)
        index.emplace(Key(trails_[i].entity), i);
    for (Entity* entity : world_.AllEntities()) {
        // An inactive entity gets no new point but keeps its trail, so once active again its next
        // segment joins the old place to the new one.
        if (entity->Destroying() || !entity->ActiveInHierarchy() || !Follows(*entity)) continue;
        // One call both finds and reserves: a known id yields its slot, a new one is given
        // trails_.size(), which is the slot the push_back below fills. Nothing may be added to
        // trails_ between the two.
        auto [it, added] = index.emplace(Key(entity->Id()), trails_.size());
        if (added) trails_.push_back(Trail{entity->Id(), {}});
        std::vector<Vector3>& points = trails_[it->second].points;
        if (points.size() >= static_cast<std::size_t>(length_)) points.erase(points.begin());
        points.push_back(entity->GetTransform().Position());
    }
}

void PictureTrails::OnEndOfFrame(World& /*world*/) {
    Record();
}

}  // namespace platform
