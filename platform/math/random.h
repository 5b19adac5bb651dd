#pragma once

#include <array>
#include <cstdint>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

// A seeded pseudo-random generator whose sequence is fixed by this code alone
// (no standard-library distributions, whose results differ between
// implementations), so the same seed gives the same draws on every platform.
//
// Algorithm: xoshiro256** (Blackman and Vigna), its 256-bit state filled from
// the 64-bit seed by four steps of SplitMix64. Draws:
// - NextUInt64: one generator step; NextUInt32: its high 32 bits.
// - Range(int, int): Lemire's multiply-and-reject method on NextUInt32, so
//   every value of [min, max) is equally likely.
// - Value: the high 24 bits of one step divided by 2^24 - 1, so both 0 and 1
//   can occur; every result is a multiple of 1 / (2^24 - 1).
// - Range(float, float): min + (max - min) * Value(), computed in double and
//   clamped into the interval.
// - Points in the unit circle and sphere: rejection sampling on components
//   2 * Value() - 1; on the sphere, a point inside scaled to length 1. Only
//   +, * and sqrt are used, which IEEE arithmetic rounds the same everywhere.
class Random {
  public:
    using State = std::array<std::uint64_t, 4>;

    explicit Random(std::uint64_t seed = 0) { SetSeed(seed); }

    // Restarts the sequence from seed.
    void SetSeed(std::uint64_t seed);
    // The seed last given (to the constructor or SetSeed); not updated by SetState.
    std::uint64_t Seed() const { return seed_; }
    // The full generator state, to save and later resume a sequence exactly.
    State GetState() const { return state_; }
    // Refuses (returns false, state unchanged) the all-zero state, from which
    // the generator would only ever produce zeros.
    bool SetState(const State& state);

    std::uint64_t NextUInt64();
    std::uint32_t NextUInt32() { return static_cast<std::uint32_t>(NextUInt64() >> 32); }

    // Uniform in [min, max); min when max <= min (no draw is used then).
    int Range(int min, int max);
    // Uniform in [min, max], both ends included; with min > max the result
    // lies in [max, min].
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();

    // A uniform point in the unit disc (length at most 1).
    Vector2 InsideUnitCircle();
    // A uniform point in the unit ball (length at most 1).
    Vector3 InsideUnitSphere();
    // A uniform direction (length 1 within float precision).
    Vector3 OnUnitSphere();

  private:
    std::uint64_t seed_ = 0;
    State state_{};
};

}  // namespace platform
