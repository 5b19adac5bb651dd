#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace level {

// Removes its entity `destroyAfter` seconds (scaled time) after it starts; with
// 0 or less at the end of the frame in which it starts.
class Kit_DestroyTimed : public platform::Component {
  public:
    float destroyAfter = 15.0f;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("destroyAfter", &Kit_DestroyTimed::destroyAfter);
    }

    void OnStart() override;
};

}  // namespace level
