/*
 * Gives static access to the current world's QualityState, which answers for the level and the
 * settings in effect. Each function looks the state up under its own name and forwards to it. When
 * there is none, the getters for the level and its settings fall back on the default level, and
 * setters change nothing.
 */
#include "platform/render/quality_levels.h"

#include "platform/render/detail/current_service.h"

namespace platform {
namespace {

QualityState* Current(std::string_view operation) {
    return detail::CurrentService<QualityState>(operation);
}

// A new world's values, for calls made without a world.
const QualityLevel& DefaultLevel() {
    // A static copy, made on the first call, lets the function return a reference that stays
    // valid. DEFAULT_LEVEL must be an index into the default list; a negative one would turn into
    // a huge index in the cast.
    static const QualityLevel level =
        QualityState::DefaultLevels()[static_cast<std::size_t>(QualityState::DEFAULT_LEVEL)];
    return level;
}

}  // namespace

// Without a state the list is empty while GetQualityLevel still returns the default index, so
// check the size before using the level to index the names.
std::vector<std::string> QualityLevels::Names() {
    const QualityState* q = Current("QualityLevels::Names");
    return q != nullptr ? q->Names() : std::vector<std::string>{};
}

int QualityLevels::GetQualityLevel() {
    const QualityState* q = Current("QualityLevels::GetQualityLevel");
    return q != nullptr ? q->Level() : QualityState::DEFAULT_LEVEL;
}

// Reports no outcome, unlike the setters below; a caller that needs to know can read the level
// back.
void QualityLevels::SetQualityLevel(int index) {
    if (QualityState* q = Current("QualityLevels::SetQualityLevel")) q->SetLevel(index);
}

// The fallback is read from the default level's entry and not repeated here as a constant, so it
// follows any change to that entry. The setting getters below do the same.
AnisotropicMode QualityLevels::GetAnisotropicFiltering() {
    const QualityState* q = Current("QualityLevels::GetAnisotropicFiltering");
    return q != nullptr ? q->AnisotropicFiltering() : DefaultLevel().anisotropicFiltering;
}

bool QualityLevels::SetAnisotropicFiltering(AnisotropicMode mode) {
    QualityState* q = Current("QualityLevels::SetAnisotropicFiltering");
    return q != nullptr && q->SetAnisotropicFiltering(mode);
}

int QualityLevels::GetAntiAliasing() {
    const QualityState* q = Current("QualityLevels::GetAntiAliasing");
    return q != nullptr ? q->AntiAliasing() : DefaultLevel().antiAliasing;
}

bool QualityLevels::SetAntiAliasing(int samples) {
    QualityState* q = Current("QualityLevels::SetAntiAliasing");
    return q != nullptr && q->SetAntiAliasing(samples);
}

int QualityLevels::GetVSyncCount() {
    const QualityState* q = Current("QualityLevels::GetVSyncCount");
    return q != nullptr ? q->VSyncCount() : DefaultLevel().vSyncCount;
}

bool QualityLevels::SetVSyncCount(int count) {
    QualityState* q = Current("QualityLevels::SetVSyncCount");
    return q != nullptr && q->SetVSyncCount(count);
}

int QualityLevels::GetBonesPerVertex() {
    const QualityState* q = Current("QualityLevels::GetBonesPerVertex");
    return q != nullptr ? q->BonesPerVertex() : DefaultLevel().bonesPerVertex;
}

// As with the other setters that return a bool, false can mean that there is no state or that the
// state's own setter returned false; the result does not tell which.
bool QualityLevels::SetBonesPerVertex(int bones) {
    QualityState* q = Current("QualityLevels::SetBonesPerVertex");
    return q != nullptr && q->SetBonesPerVertex(bones);
}

}  // namespace platform
