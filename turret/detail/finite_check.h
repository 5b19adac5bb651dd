#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace turret::detail {

// Guards the one place where a component's product of designer values (a
// speed times a time, a kick length, an aiming turn) reaches a transform: a
// NaN or an infinity there would spread to every child, query and collider
// that reads it, and come back every frame. A value that is not finite is not
// written; the first one is reported, the rest of the component's life is quiet.
class FiniteCheck {
  public:
    bool Passes(const platform::Vector3& v, const platform::Component& owner,
                std::string_view what) {
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
        Report(owner, what);
        return false;
    }
    bool Passes(const platform::Quaternion& q, const platform::Component& owner,
                std::string_view what) {
        if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
            return true;
        Report(owner, what);
        return false;
    }

  private:
    void Report(const platform::Component& owner, std::string_view what) {
        if (reported_) return;
        reported_ = true;
        platform::Log::Error(std::string(owner.TypeName()) + " on '" + owner.GetEntity().Name() +
                                 "': the " + std::string(what) +
                                 " computed from its designer values is not finite (NaN or "
                                 "infinity); the transform is left as it was.",
                             &owner);
    }

    bool reported_ = false;
};

}  // namespace turret::detail
