#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/reflection.h"

namespace platform {

class World;

// Anisotropic texture filtering: off, on where a texture asks for it, or on for
// every texture.
enum class AnisotropicMode : std::uint8_t { Disable = 0, Enable = 1, ForceEnable = 2 };

template <>
struct EnumNames<AnisotropicMode> {
    static constexpr std::array<std::pair<AnisotropicMode, std::string_view>, 3> entries{{
        {AnisotropicMode::Disable, "Disable"},
        {AnisotropicMode::Enable, "Enable"},
        {AnisotropicMode::ForceEnable, "ForceEnable"},
    }};
};

// One named quality level of the project and the settings that choosing it
// applies. Content gives the list; QualityState::DefaultLevels() is used when
// it gives none.
struct QualityLevel {
    std::string name;
    int antiAliasing = 0;  // samples: 0, 2, 4 or 8
    AnisotropicMode anisotropicFiltering = AnisotropicMode::Enable;
    int vSyncCount = 1;      // vertical blanks per frame: 0 to 4
    int bonesPerVertex = 2;  // 1, 2 or 4

    static void Describe(TypeBuilder& t);
};

// The world's graphics quality: the list of levels, the current level and the
// settings that a level sets and that may also be changed one by one. Invalid
// values are refused with a logged error and change nothing (an out-of-range
// level index is clamped to the list, also with a logged error). Each change of
// level is recorded in the world's EffectsRecorder. QualityLevels gives
// gameplay class-level access to the current world's state.
class QualityState {
  public:
    // Index of the level a world starts at in the default list ("Medium").
    static constexpr int DEFAULT_LEVEL = 2;

    explicit QualityState(World& world);

    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra", with settings
    // rising from (0 samples, no filtering, no vertical sync, 1 bone) to
    // (8 samples, forced filtering, 1 vertical blank, 4 bones).
    static std::vector<QualityLevel> DefaultLevels();

    // Replaces the list. An empty list, or one with an invalid setting (the error
    // names the level and the setting), is refused and the list is kept. The
    // current level index is clamped into the new list and its settings applied.
    bool SetLevels(std::vector<QualityLevel> levels);
    const std::vector<QualityLevel>& Levels() const { return levels_; }
    std::vector<std::string> Names() const;
    int Count() const { return static_cast<int>(levels_.size()); }

    int Level() const { return level_; }
    // Applies the level's settings, also when it is the current level already.
    void SetLevel(int index);

    AnisotropicMode AnisotropicFiltering() const { return anisotropicFiltering_; }
    bool SetAnisotropicFiltering(AnisotropicMode mode);
    int AntiAliasing() const { return antiAliasing_; }
    // 0 (off), 2, 4 or 8 samples; any other count is refused.
    bool SetAntiAliasing(int samples);
    int VSyncCount() const { return vSyncCount_; }
    // 0 (no wait) to 4 vertical blanks per frame.
    bool SetVSyncCount(int count);
    int BonesPerVertex() const { return bonesPerVertex_; }
    // 1, 2 or 4 bones per skinned vertex.
    bool SetBonesPerVertex(int bones);

    static bool ValidAntiAliasing(int samples);
    static bool ValidAnisotropic(AnisotropicMode mode);
    static bool ValidVSyncCount(int count);
    static bool ValidBonesPerVertex(int bones);

  private:
    void Apply(const QualityLevel& level);

    World& world_;
    std::vector<QualityLevel> levels_;
    int level_ = DEFAULT_LEVEL;
    AnisotropicMode anisotropicFiltering_ = AnisotropicMode::Enable;
    int antiAliasing_ = 0;
    int vSyncCount_ = 1;
    int bonesPerVertex_ = 2;
};

}  // namespace platform
