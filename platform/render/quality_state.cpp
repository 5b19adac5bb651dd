/*
 * Holds a world's list of quality levels and the four settings in force. Choosing a level goes
 * through Apply(), which copies the level's settings into the state's own members; the single
 * setters then change those members and leave the list as it is. Both routes use the same Valid...
 * checks: SetLevels() runs them over a whole list before accepting it, and each setter runs one on
 * its argument. The list is kept non-empty, which the clamping and indexing of the current level
 * depend on.
 */
#include "platform/render/quality_state.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/effects_recorder.h"

namespace platform {
namespace {

constexpr std::string_view EMPTY_LEVELS =
    "The list of quality levels is empty; the current list is kept.";
constexpr std::string_view BAD_LEVEL_SETTING =
    "The list of quality levels is refused and the current one kept: level ";
constexpr std::string_view LEVEL_OUT_OF_RANGE = "There is no quality level ";
constexpr std::string_view BAD_ANTI_ALIASING =
    "Anti-aliasing takes 0, 2, 4 or 8 samples; the setting is unchanged. Asked for ";
constexpr std::string_view BAD_ANISOTROPIC =
    "Anisotropic filtering is 0 (off), 1 (per texture) or 2 (forced); the setting is unchanged. "
    "Asked for ";
constexpr std::string_view BAD_VSYNC =
    "The vertical sync count lies between 0 and 4; the setting is unchanged. Asked for ";
constexpr std::string_view BAD_BONES =
    "Skinned vertices take 1, 2 or 4 bones; the setting is unchanged. Asked for ";

// Takes long long so that int values and the cast AnisotropicMode share one path. The text is
// copied into a string first because a string_view can't be joined with + here.
void LogWithNumber(std::string_view text, long long number) {
    std::string out(text);
    out += std::to_string(number);
    Log::Error(out);
}

// The first invalid setting of a level, or empty.
std::string_view InvalidSetting(const QualityLevel& level) {
    // Checks run in a fixed order and stop at the first failure, so a level with both 3 samples
    // and 3 bones is reported for antiAliasing only. The result views a string literal, so it
    // stays valid after the return.
    if (!QualityState::ValidAntiAliasing(level.antiAliasing)) return "antiAliasing";
    if (!QualityState::ValidAnisotropic(level.anisotropicFiltering)) return "anisotropicFiltering";
    if (!QualityState::ValidVSyncCount(level.vSyncCount)) return "vSyncCount";
    if (!QualityState::ValidBonesPerVertex(level.bonesPerVertex)) return "bonesPerVertex";
    return {};
}

}  // namespace

void QualityLevel::Describe(TypeBuilder& t) {
    t.Field("name", &QualityLevel::name)
        .Field("antiAliasing", &QualityLevel::antiAliasing)
        .Field("anisotropicFiltering", &QualityLevel::anisotropicFiltering)
        .Field("vSyncCount", &QualityLevel::vSyncCount)
        .Field("bonesPerVertex", &QualityLevel::bonesPerVertex);
}

// The list is filled before the body runs, and level_ already holds DEFAULT_LEVEL from its member
// initializer, so index 2 is valid here. Nothing is sent to the EffectsRecorder for this starting
// level.
QualityState::QualityState(World& world) : world_(world), levels_(DefaultLevels()) {
    Apply(levels_[static_cast<std::size_t>(level_)]);
}

std::vector<QualityLevel> QualityState::DefaultLevels() {
    using enum AnisotropicMode;
    // The order within a row follows QualityLevel's fields: name, samples, filtering, vertical
    // blanks, bones. Moving or adding rows shifts what DEFAULT_LEVEL points at, and each row
    // should pass InvalidSetting(), as the constructor applies one unchecked.
    return {
        {"Very Low", 0, Disable, 0, 1}, {"Low", 0, Disable, 0, 2},
        {"Medium", 0, Enable, 1, 2},    {"High", 2, Enable, 1, 2},
        {"Very High", 4, Enable, 1, 4}, {"Ultra", 8, ForceEnable, 1, 4},
    };
}

bool QualityState::SetLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) {
        Log::Error(EMPTY_LEVELS);
        return false;
    }
    // The whole list is checked before anything is replaced, so a bad last level leaves the state
    // as it was. Only the first bad level is logged.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string_view setting = InvalidSetting(levels[i]);
        if (setting.empty()) continue;
        std::string text(BAD_LEVEL_SETTING);
        text += std::to_string(i);
        text += " (\"";
        text += levels[i].name;
        text += "\") has an invalid ";
        text += setting;
        text += '.';
        Log::Error(text);
        return false;
    }
    levels_ = std::move(levels);
    // Must follow the move, since Count() reads the new list. With level 5 current and a new list
    // of three, the index becomes 2; an index that still fits is kept, even if another level now
    // stands there.
    level_ = std::clamp(level_, 0, Count() - 1);
    Apply(levels_[static_cast<std::size_t>(level_)]);
    return true;
}

std::vector<std::string> QualityState::Names() const {
    std::vector<std::string> names;
    names.reserve(levels_.size());
    for (const QualityLevel& level : levels_)
        names.push_back(level.name);
    return names;
}

void QualityState::SetLevel(int index) {
    // Needs at least one level, because std::clamp requires its lower bound not to exceed the
    // upper one. With six levels, 9 becomes 5 and -1 becomes 0.
    const int clamped = std::clamp(index, 0, Count() - 1);
    if (clamped != index) {
        std::string text(LEVEL_OUT_OF_RANGE);
        text += std::to_string(index);
        text += " (there are ";
        text += std::to_string(Count());
        text += "); level ";
        text += std::to_string(clamped);
        text += " is used.";
        Log::Error(text);
    }
    level_ = clamped;
    const QualityLevel& level = levels_[static_cast<std::size_t>(level_)];
    // Overwrites settings changed one by one since the last level was applied, so choosing the
    // current level again resets them to the level's values.
    Apply(level);
    world_.GetService<EffectsRecorder>().Record(EffectKind::QualityLevel, nullptr, level.name,
                                                static_cast<float>(level_));
}

// Copies without checking; the levels passed in come from DefaultLevels() or from a list that
// SetLevels() has accepted.
void QualityState::Apply(const QualityLevel& level) {
    antiAliasing_ = level.antiAliasing;
    anisotropicFiltering_ = level.anisotropicFiltering;
    vSyncCount_ = level.vSyncCount;
    bonesPerVertex_ = level.bonesPerVertex;
}

bool QualityState::SetAnisotropicFiltering(AnisotropicMode mode) {
    // The check comes before the assignment, so a refused mode leaves the old one in force. The
    // other single setters work the same way.
    if (!ValidAnisotropic(mode)) {
        LogWithNumber(BAD_ANISOTROPIC, static_cast<long long>(mode));
        return false;
    }
    anisotropicFiltering_ = mode;
    return true;
}

bool QualityState::SetAntiAliasing(int samples) {
    if (!ValidAntiAliasing(samples)) {
        LogWithNumber(BAD_ANTI_ALIASING, samples);
        return false;
    }
    antiAliasing_ = samples;
    return true;
}

bool QualityState::SetVSyncCount(int count) {
    if (!ValidVSyncCount(count)) {
        LogWithNumber(BAD_VSYNC, count);
        return false;
    }
    vSyncCount_ = count;
    return true;
}

bool QualityState::SetBonesPerVertex(int bones) {
    if (!ValidBonesPerVertex(bones)) {
        LogWithNumber(BAD_BONES, bones);
        return false;
    }
    bonesPerVertex_ = bones;
    return true;
}

bool QualityState::ValidAntiAliasing(int samples) {
    return samples == 0 || samples == 2 || samples == 4 || samples == 8;
}
bool QualityState::ValidAnisotropic(AnisotropicMode mode) {
    // An enum over std::uint8_t can hold a number without a name, such as 7 from a cast, so the
    // named values are compared one by one.
    return mode == AnisotropicMode::Disable || mode == AnisotropicMode::Enable ||
           mode == AnisotropicMode::ForceEnable;
}
bool QualityState::ValidVSyncCount(int count) {
    return count >= 0 && count <= 4;
}
bool QualityState::ValidBonesPerVertex(int bones) {
    return bones == 1 || bones == 2 || bones == 4;
}

}  // namespace platform
