#include "platform/math/random.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Squared length below which a point is too close to the centre to give a
// well-defined direction.
constexpr float MIN_DIRECTION_SQR = 1e-6f;

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // SplitMix64 never yields four zeros in a row, so the state is valid.
    for (std::uint64_t& word : state_)
        word = SplitMix64(x);
}

bool Random::SetState(const State& state) {
    if (std::all_of(state.begin(), state.end(), [](std::uint64_t w) { return w == 0; })) {
        return false;
    }
    state_ = state;
    return true;
}

std::uint64_t Random::NextUInt64() {
    std::uint64_t* s = state_.data();
    const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // Values of low below 2^32 mod span would make some results more
        // likely; draw again for them.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    const auto bits = static_cast<std::uint32_t>(NextUInt64() >> 40);
    // Both operands are exact floats and bits <= divisor, so the quotient is
    // correctly rounded into [0, 1] and reaches 1 exactly.
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const double t = static_cast<double>(Value());
    const double a = static_cast<double>(min);
    const double b = static_cast<double>(max);
    const auto value = static_cast<float>(a + (b - a) * t);
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

// The draws are separate statements: the order in which function arguments
// are evaluated is unspecified, and it must not decide which draw becomes x.
Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p;
        p.x = 2.0f * Value() - 1.0f;
        p.y = 2.0f * Value() - 1.0f;
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p;
        p.x = 2.0f * Value() - 1.0f;
        p.y = 2.0f * Value() - 1.0f;
        p.z = 2.0f * Value() - 1.0f;
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float sqrLength = p.SqrMagnitude();
        if (sqrLength > MIN_DIRECTION_SQR) return p / std::sqrt(sqrLength);
    }
}

}  // namespace platform
