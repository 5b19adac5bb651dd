#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace turret {

// A detection volume: reports colliders with an important tag entering and
// leaving the trigger collider on its entity (a sphere in 3D, a circle in 2D).
// The radius is the collider's own setting, read once at creation.
class Area : public platform::Component {
  public:
    // Listener types: (entity that carries the collider, reporting area).
    using TargetEnterHandler = void(platform::Entity& target, Area& area);
    using TargetExitHandler = void(platform::Entity& target, Area& area);

    platform::Event<platform::Entity&, Area&> TargetEnterEvent;
    platform::Event<platform::Entity&, Area&> TargetExitEvent;

    static void Describe(platform::TypeBuilder&) {}

    void OnCreate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerLeave(platform::Collider& other) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerLeave2D(platform::Collider2D& other) override;

    float Radius() const { return radius_; }

    // The tags the area reports (none or empty: every tag). The area shares the
    // caller's array, it does not copy it: later changes of it are seen here.
    // `owner` holds the array; it is read only while `owner` exists, and then
    // the area reports every tag.
    void SetImportantTags(const std::vector<std::string>& turretEnemyTags,
                          const platform::Object& owner);
    // The same for an array that no scene object holds: the area shares it.
    void SetImportantTags(std::shared_ptr<const std::vector<std::string>> turretEnemyTags);

    // What a trigger notification does, for either physics: raise the event when
    // it has listeners and the entity's tag is important.
    void ReportEnter(platform::Entity& target);
    void ReportExit(platform::Entity& target);

  private:
    bool IsTagImportant(std::string_view newTag) const;
    const std::vector<std::string>* Tags() const;

    float radius_ = 0.0f;
    std::shared_ptr<const std::vector<std::string>> heldTags_;
    const std::vector<std::string>* sharedTags_ = nullptr;
    platform::ObjectId sharedOwner_;
};

}  // namespace turret
