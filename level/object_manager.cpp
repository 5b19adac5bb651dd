/*
 * Steps through the objects with one index and one timer, handling a single object per update.
 * Both enableTimes and durations are compared with the time since the turn began, and the timer
 * returns to 0 only when a turn ends. OnStart checks the lists first, since OnUpdate indexes all
 * three with currentIndex.
 */
#include "level/object_manager.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace level {

void ObjectManager::Describe(platform::TypeBuilder& t) {
    t.Field("objects", &ObjectManager::objects)
        .Field("enableTimes", &ObjectManager::enableTimes)
        .Field("durations", &ObjectManager::durations)
        .Field("currentIndex", &ObjectManager::currentIndex)
        .Field("timer", &ObjectManager::timer)
        .Field("allObjectsEnabled", &ObjectManager::allObjectsEnabled);
}

bool ObjectManager::SetUpIsComplete() const {
    // Surplus times are accepted and ignored. A currentIndex past the end also passes, and
    // OnUpdate treats it as finished.
    return !objects.empty() && enableTimes.size() >= objects.size() &&
           durations.size() >= objects.size() && currentIndex >= 0;
}

void ObjectManager::OnStart() {
    if (!SetUpIsComplete()) {
        refused_ = true;
        platform::Log::Error(SETUP_REFUSED + GetEntity().Name(), this);
        SetEnabled(false);
        return;
    }
    for (const platform::Ref<platform::Entity>& object : objects)
        if (platform::Entity* e = object.TryGet()) e->SetActive(false);
}

bool ObjectManager::CurrentIsShown() const {
    const platform::Entity* current = objects[static_cast<std::size_t>(currentIndex)].TryGet();
    // A missing object has no active flag to read, so missingShown_ stands in for it.
    return current != nullptr ? current->ActiveSelf() : missingShown_;
}

void ObjectManager::OnUpdate() {
    // A finished or refused sequence has no current object to read: enabled
    // again, it only switches itself off.
    const bool finished =
        allObjectsEnabled || static_cast<std::size_t>(currentIndex) >= objects.size();
    if (refused_ || finished) {
        SetEnabled(false);
        return;
    }
    const auto index = static_cast<std::size_t>(currentIndex);
    const float deltaTime = GetWorld().GetTime().DeltaTime();
    timer += deltaTime;
    if (CurrentIsShown()) {
        // With enable time 2 and duration 5 the object is on for about 3 seconds. If the duration
        // is not above the enable time, it goes off at the update after it was shown.
        if (timer >= durations[index]) {
            if (platform::Entity* e = objects[index].TryGet()) e->SetActive(false);
            ++currentIndex;
            timer = 0.0f;
            // Cleared so that a missing object in the next turn waits for its own enable time.
            missingShown_ = false;
            if (static_cast<std::size_t>(currentIndex) >= objects.size()) allObjectsEnabled = true;
        }
    } else if (timer >= enableTimes[index]) {
        // The timer runs on: the turn's end is measured from its start.
        if (platform::Entity* e = objects[index].TryGet())
            e->SetActive(true);
        else
            missingShown_ = true;
    }
    if (allObjectsEnabled) SetEnabled(false);
}

}  // namespace level
