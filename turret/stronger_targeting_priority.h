#pragma once

#include "platform/core/reflection.h"
#include "turret/abstract_target_priority.h"

namespace turret {

// Most hazardous first (HARD, then NORMAL, then EASY).
class StrongerTargetingPriority : public AbstractTargetPriority {
  public:
    static void Describe(platform::TypeBuilder&) {}

    std::vector<platform::Ref<platform::Entity>> OrderTargetsByPriority(
        const std::vector<platform::Ref<platform::Entity>>& availibleTargets) const override;
};

}  // namespace turret
