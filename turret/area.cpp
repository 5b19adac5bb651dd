/*
 * Turns 3D and 2D trigger notifications into the same enter and exit events, filtered by tag. The
 * filter list is either borrowed, guarded by its owner's id, or jointly held; each setter drops
 * the other kind. Tags are compared at each notification, so a change between entering and leaving
 * can give one event without the other.
 */
#include "turret/area.h"

#include <algorithm>

#include "turret/turret_physics.h"

namespace turret {

void Area::OnCreate() {
    radius_ = physics::AreaColliderRadius(GetEntity());
}

void Area::OnTriggerEnter(platform::Collider& other) {
    if (platform::Entity* e = physics::EntityOf(other)) ReportEnter(*e);
}
void Area::OnTriggerLeave(platform::Collider& other) {
    if (platform::Entity* e = physics::EntityOf(other)) ReportExit(*e);
}
void Area::OnTriggerEnter2D(platform::Collider2D& other) {
    if (platform::Entity* e = physics::EntityOf(other)) ReportEnter(*e);
}
void Area::OnTriggerLeave2D(platform::Collider2D& other) {
    if (platform::Entity* e = physics::EntityOf(other)) ReportExit(*e);
}

void Area::SetImportantTags(const std::vector<std::string>& turretEnemyTags,
                            const platform::Object& owner) {
    heldTags_.reset();
    sharedTags_ = &turretEnemyTags;
    sharedOwner_ = owner.Id();
}

void Area::SetImportantTags(std::shared_ptr<const std::vector<std::string>> turretEnemyTags) {
    heldTags_ = std::move(turretEnemyTags);
    // Tags() looks at the borrowed pointer first, so leaving it set would hide the new list.
    sharedTags_ = nullptr;
    sharedOwner_ = {};
}

void Area::ReportEnter(platform::Entity& target) {
    if (TargetEnterEvent.HasListeners() && IsTagImportant(target.Tag()))
        TargetEnterEvent.Invoke(target, *this);
}

void Area::ReportExit(platform::Entity& target) {
    if (TargetExitEvent.HasListeners() && IsTagImportant(target.Tag()))
        TargetExitEvent.Invoke(target, *this);
}

const std::vector<std::string>* Area::Tags() const {
    // The owner is checked before the pointer is handed out, because the array may be gone with
    // it.
    if (sharedTags_ != nullptr)
        return platform::Object::IsAlive(sharedOwner_) ? sharedTags_ : nullptr;
    return heldTags_.get();
}

bool Area::IsTagImportant(std::string_view newTag) const {
    const std::vector<std::string>* tags = Tags();
    if (tags == nullptr || tags->empty()) return true;
    return std::find(tags->begin(), tags->end(), newTag) != tags->end();
}

}  // namespace turret
