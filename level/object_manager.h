#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace level {

// Shows `objects` one after another, once. Each object's turn starts when the
// previous one is switched off (or at start, for the first): the object is
// switched on `enableTimes[i]` seconds into its turn and off `durations[i]`
// seconds into it. An object that something else switched on early counts as
// shown from then on. After the last turn the component disables itself and
// stays finished, also when enabled again.
//
// The set-up needs at least one object and an enable time and a duration for
// each; anything less is refused at start with SETUP_REFUSED (objects left as
// they are, component disabled for good). An object that no longer exists gets
// its turn all the same, so the sequence goes on past it.
class ObjectManager : public platform::Component {
  public:
    static constexpr const char* SETUP_REFUSED =
        "ObjectManager needs at least one object and an enable time and a duration for each; "
        "the sequence does not run: ";

    static void Describe(platform::TypeBuilder& t);

    void OnStart() override;
    void OnUpdate() override;

    // Scene set-up for code (tests, tools); content sets the same fields by name.
    std::vector<platform::Ref<platform::Entity>>& Objects() { return objects; }
    std::vector<float>& EnableTimes() { return enableTimes; }
    std::vector<float>& Durations() { return durations; }

    int CurrentIndex() const { return currentIndex; }
    float Timer() const { return timer; }
    bool AllObjectsEnabled() const { return allObjectsEnabled; }

  private:
    bool SetUpIsComplete() const;
    // The current object is on by its own flag (or, when it no longer exists,
    // its enable time has come).
    bool CurrentIsShown() const;

    std::vector<platform::Ref<platform::Entity>> objects;
    std::vector<float> enableTimes;
    std::vector<float> durations;
    int currentIndex = 0;
    float timer = 0.0f;
    bool allObjectsEnabled = false;

    bool refused_ = false;
    bool missingShown_ = false;
};

}  // namespace level
