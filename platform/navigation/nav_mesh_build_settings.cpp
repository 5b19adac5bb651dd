/*
 * Checks navigation mesh settings before a build and words the first problem found. Problem tests
 * single values first, then the slope, then sizes measured in cells, and last the tile size; the
 * order matters because the cell counts divide by values the first pass has vetted. An empty
 * string means that no test failed.
 */
#include "platform/navigation/nav_mesh_build_settings.h"

#include <cmath>

#include "platform/math/functions.h"

namespace platform {
namespace {

// Erosion counts twice the radius in 8 bits.
constexpr float MAX_RADIUS_CELLS = 127.0f;
// Open space above a span is counted in 8 bits: a taller agent fits nowhere.
constexpr float MAX_HEIGHT_CELLS = 255.0f;
// With the default cellSize of 1/6 a cell covers 1/36 square unit, so minRegionArea may reach
// about 2.8 million.
constexpr float MAX_AREA_CELLS = 1e8f;

std::string Complaint(const char* name, const char* rule, float value) {
    std::string text = "NavMeshBuildSettings: ";
    text += name;
    text += " must be ";
    text += rule;
    text += " (got ";
    text += math::FloatToText(value);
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
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(agentMaxSlope >= 0.0f && agentMaxSlope < 90.0f))
        return Complaint("agentMaxSlope", "in [0, 90) degrees", agentMaxSlope);
    // Recast keeps these as cell counts in small integers.
    struct Span {
        const char* name;
        float value;
        float cell;
        const char* cellName;
        float maxCells;
    };
    // By now cellSize and cellHeight are known to be finite and above 0, which these divisions
    // need. With the default cellHeight of 0.1, agentHeight may be about 25.5 at most.
    for (const Span& r :
         {Span{"agentRadius", agentRadius, cellSize, "cellSize", MAX_RADIUS_CELLS},
          Span{"agentHeight", agentHeight, cellHeight, "cellHeight", MAX_HEIGHT_CELLS},
          Span{"agentMaxClimb", agentMaxClimb, cellHeight, "cellHeight", MAX_HEIGHT_CELLS},
          Span{"minRegionArea", minRegionArea, cellSize * cellSize, "cellSize squared",
               MAX_AREA_CELLS}}) {
        // A value exactly at the limit passes.
        if (r.value / r.cell > r.maxCells) {
            return std::string("NavMeshBuildSettings: ") + r.name + " must be at most " +
                   math::FloatToText(r.maxCells) + " times " + r.cellName + " (got " +
                   math::FloatToText(r.value) + ")";
        }
    }
    if (tileSize < 16 || tileSize > 1024) {
        return "NavMeshBuildSettings: tileSize must be in [16, 1024] (got " +
               std::to_string(tileSize) + ")";
    }
    return {};
}

}  // namespace platform
