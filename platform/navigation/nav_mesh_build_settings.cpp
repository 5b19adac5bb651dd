#include "platform/navigation/nav_mesh_build_settings.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace platform {
namespace {

std::string Complaint(const char* name, const char* rule, float value) {
    std::string text = "NavMeshBuildSettings: ";
    text += name;
    text += " must be ";
    text += rule;
    text += " (got ";
    text += Mathf::FloatToText(value);
    text += ")";
    return text;
}

}  // namespace

std::string NavMeshBuildSettings::Problem() const {
    struct Rule {
        const char* name;
        float value;
        bool zeroAllowed;
    };
    for (const Rule& r :
         {Rule{"agentRadius", agentRadius, true}, Rule{"agentHeight", agentHeight, false},
          Rule{"agentMaxClimb", agentMaxClimb, true}, Rule{"cellSize", cellSize, false},
          Rule{"cellHeight", cellHeight, false}, Rule{"minRegionArea", minRegionArea, true}}) {
        if (r.zeroAllowed && !(std::isfinite(r.value) && r.value >= 0.0f))
            return Complaint(r.name, "a finite value of 0 or more", r.value);
        if (!r.zeroAllowed && !(std::isfinite(r.value) && r.value > 0.0f))
            return Complaint(r.name, "a finite value above 0", r.value);
    }
    if (!(agentMaxSlope >= 0.0f && agentMaxSlope < 90.0f))
        return Complaint("agentMaxSlope", "in [0, 90) degrees", agentMaxSlope);
    if (tileSize < 16 || tileSize > 1024) {
        return "NavMeshBuildSettings: tileSize must be in [16, 1024] (got " +
               std::to_string(tileSize) + ")";
    }
    return {};
}

}  // namespace platform
