/*
 * Forwards static graphics-quality calls to the QualityState of the current world. Each call looks
 * the state up afresh through Current(), passing its own name, and keeps no pointer afterwards.
 * When the lookup gives null, the level and setting getters fall back to the default starting
 * level, and setters change nothing. Checking and clamping of values is left to QualityState.
 */
#include "platform/render/quality_settings.h"

#include "platform/render/detail/current_service.h"

namespace platform {
namespace {

QualityState* Current(std::string_view operation) {
    return detail::CurrentService<QualityState>(operation);
}

// A new world's values, for calls made without a world.
const QualityLevel& DefaultLevel() {
    // Built once, on the first call. The element is copied out of the temporary list, so the
    // returned reference stays valid. Index 2 is "Medium", so without a world GetAntiAliasing()
    // gives 0 and GetBonesPerVertex() gives 2.
    static const QualityLevel level =
        QualityState::DefaultLevels()[static_cast<std::size_t>(QualityState::DEFAULT_LEVEL)];
    return level;
}

}  // namespace

std::vector<std::string> QualitySettings::Names() {
    const QualityState* q = Current("QualitySettings::Names");
    // The list is empty without a world while GetQualityLevel() still gives 2, so check the size
    // before using that index on it.
    return q != nullptr ? q->Names() : std::vector<std::string>{};
}

int QualitySettings::GetQualityLevel() {
    const QualityState* q = Current("QualitySettings::GetQualityLevel");
    return q != nullptr ? q->Level() : QualityState::DEFAULT_LEVEL;
}

void QualitySettings::SetQualityLevel(int index) {
    if (QualityState* q = Current("QualitySettings::SetQualityLevel")) q->SetLevel(index);
}

AnisotropicMode QualitySettings::GetAnisotropicFiltering() {
    const QualityState* q = Current("QualitySettings::GetAnisotropicFiltering");
    return q != nullptr ? q->AnisotropicFiltering() : DefaultLevel().anisotropicFiltering;
}

bool QualitySettings::SetAnisotropicFiltering(AnisotropicMode mode) {
    QualityState* q = Current("QualitySettings::SetAnisotropicFiltering");
    // False means either that there is no world or that the state refused the value; the result
    // doesn't tell which.
    return q != nullptr && q->SetAnisotropicFiltering(mode);
}

int QualitySettings::GetAntiAliasing() {
    const QualityState* q = Current("QualitySettings::GetAntiAliasing");
    return q != nullptr ? q->AntiAliasing() : DefaultLevel().antiAliasing;
}

bool QualitySettings::SetAntiAliasing(int samples) {
    QualityState* q = Current("QualitySettings::SetAntiAliasing");
    return q != nullptr && q->SetAntiAliasing(samples);
}

int QualitySettings::GetVSyncCount() {
    const QualityState* q = Current("QualitySettings::GetVSyncCount");
    return q != nullptr ? q->VSyncCount() : DefaultLevel().vSyncCount;
}

bool QualitySettings::SetVSyncCount(int count) {
    QualityState* q = Current("QualitySettings::SetVSyncCount");
    return q != nullptr && q->SetVSyncCount(count);
}

int QualitySettings::GetBonesPerVertex() {
    const QualityState* q = Current("QualitySettings::GetBonesPerVertex");
    return q != nullptr ? q->BonesPerVertex() : DefaultLevel().bonesPerVertex;
}

bool QualitySettings::SetBonesPerVertex(int bones) {
    QualityState* q = Current("QualitySettings::SetBonesPerVertex");
    return q != nullptr && q->SetBonesPerVertex(bones);
}

}  // namespace platform
