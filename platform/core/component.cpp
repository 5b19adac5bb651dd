/*
 * Forwards a component's calls to its entity, its world and the world's task scheduler. These
 * pointers start null, so naming, tags, tasks and enabling need an attached component.
 */
#include "platform/core/component.h"

#include "platform/core/entity.h"
#include "platform/core/reflection.h"
#include "platform/core/task.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/world.h"

namespace platform {

Component::~Component() = default;

const std::string& Component::Name() const {
    return entity_->Name();
}
void Component::SetName(std::string name) {
    entity_->SetName(std::move(name));
}

std::string_view Component::TypeName() const {
    return type_ != nullptr ? std::string_view(type_->name) : Object::TypeName();
}

// The new value is stored before the world is told, and setting the same value again notifies
// nobody.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world_->OnEnabledChanged(*this);
}

TaskHandle Component::StartTask(Task task) {
    // Refusal logs an error and returns an empty handle; the task is never started.
    if (destroying_ || !entity_->ActiveInHierarchy()) {
        Log::Error("A task can't be started on a component whose entity is inactive.", this);
        return {};
    }
    return world_->Tasks().Start(std::move(task), this);
}

void Component::StopTask(const TaskHandle& handle) {
    world_->Tasks().Stop(handle);
}
void Component::StopAllTasks() {
    world_->Tasks().StopAll(Id());
}

bool Component::CompareTag(std::string_view tag) const {
    return entity_->CompareTag(tag);
}

}  // namespace platform
