#pragma once
// The turret vocabulary: state identifiers, transitions, aiming, line-of-sight
// and mode enumerations. The numbers are the stored values; the names are what
// the state machine prints and what content uses.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/reflection.h"

namespace turret {

enum class StateID : std::uint8_t {
    NullStateID = 0,
    Idle = 1,
    Deploying = 2,
    UnDeploying = 3,
    Attacking = 4,
    Diying = 5,
    Dead = 6,
};

enum class Transition : std::uint8_t {
    NullTransition = 0,
    Deploy = 1,
    DeployingEnd = 2,
    TargetInRange = 3,
    LostTarget = 4,
    NoLife = 5,
    DiyingEnd = 6,
};

// How the aiming controllers turn.
enum class InterpolationType : std::uint8_t { LERP = 0, SLERP = 1, TOWARDS = 2 };

// How strictly line of sight is tested: not at all, one ray from the turret's
// centre, or that ray plus one per cannon before it fires.
enum class VisibilityPrecissionLevel : std::uint8_t { None = 0, Simple = 1, Detailed = 2 };

// In game2D the turret lives in the x-y plane and fires along its cannons' up axes.
enum class Mode : std::uint8_t { game3D = 0, game2D = 1 };

// The name of a value, or an empty view for a number outside the enumeration.
std::string_view ToName(StateID id);
std::string_view ToName(Transition transition);

}  // namespace turret

template <>
struct platform::EnumNames<turret::StateID> {
    using E = turret::StateID;
    static constexpr std::array<std::pair<E, std::string_view>, 7> entries{{
        {E::NullStateID, "NullStateID"},
        {E::Idle, "Idle"},
        {E::Deploying, "Deploying"},
        {E::UnDeploying, "UnDeploying"},
        {E::Attacking, "Attacking"},
        {E::Diying, "Diying"},
        {E::Dead, "Dead"},
    }};
};

template <>
struct platform::EnumNames<turret::Transition> {
    using E = turret::Transition;
    static constexpr std::array<std::pair<E, std::string_view>, 7> entries{{
        {E::NullTransition, "NullTransition"},
        {E::Deploy, "Deploy"},
        {E::DeployingEnd, "DeployingEnd"},
        {E::TargetInRange, "TargetInRange"},
        {E::LostTarget, "LostTarget"},
        {E::NoLife, "NoLife"},
        {E::DiyingEnd, "DiyingEnd"},
    }};
};

template <>
struct platform::EnumNames<turret::InterpolationType> {
    using E = turret::InterpolationType;
    static constexpr std::array<std::pair<E, std::string_view>, 3> entries{{
        {E::LERP, "LERP"},
        {E::SLERP, "SLERP"},
        {E::TOWARDS, "TOWARDS"},
    }};
};

template <>
struct platform::EnumNames<turret::VisibilityPrecissionLevel> {
    using E = turret::VisibilityPrecissionLevel;
    static constexpr std::array<std::pair<E, std::string_view>, 3> entries{{
        {E::None, "None"},
        {E::Simple, "Simple"},
        {E::Detailed, "Detailed"},
    }};
};

template <>
struct platform::EnumNames<turret::Mode> {
    using E = turret::Mode;
    static constexpr std::array<std::pair<E, std::string_view>, 2> entries{{
        {E::game3D, "game3D"},
        {E::game2D, "game2D"},
    }};
};
