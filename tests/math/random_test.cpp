/*
 * Fixes the output of the seeded generator Random bit by bit, then checks the ranges and shapes
 * built on it. Raw 64-bit draws feed the integer and float ranges and the point samplers, and
 * every draw advances the state, so the order and number of calls decide what comes next. The
 * statistical checks use fixed seeds and therefore give the same result on each run.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace platform {
namespace {

TEST(Random, SequenceIsFixedBySeed) {
    // xoshiro256** seeded by SplitMix64; these values pin the algorithm.
    Random r(42);
    EXPECT_EQ(r.NextUInt64(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(r.NextUInt64(), 0x6104d9866d113a7eull);
    EXPECT_EQ(r.NextUInt64(), 0xae17533239e499a1ull);
    EXPECT_EQ(r.NextUInt64(), 0xecb8ad4703b360a1ull);

    Random seven(7);
    const std::vector<int> expected = {10, -12, 16, 24, 24, 18, -22, -20, -5, -18, 2, 11};
    std::vector<int> got;
    for (std::size_t i = 0; i < expected.size(); ++i)
        got.push_back(seven.Range(-25, 25));
    EXPECT_EQ(got, expected);

    Random big(2024);
    const std::vector<int> expectedBig = {55792, 782103, 72054, 159715, 773650, 244872};
    got.clear();
    for (std::size_t i = 0; i < expectedBig.size(); ++i)
        got.push_back(big.Range(0, 1000000));
    EXPECT_EQ(got, expectedBig);

    // A span of 2^31 + 1 rejects about half of the raw draws (six of these
    // fourteen), so this sequence pins the rejection step too.
    Random wide(3);
    const std::vector<int> expectedWide = {-664349203,  -771846411,  -1678768771, -1235671481,
                                           -1696152102, -1728501725, -164580041,  -527190908};
    got.clear();
    // Counts returned values, not raw draws: eight results here consume fourteen draws.
    for (std::size_t i = 0; i < expectedWide.size(); ++i)
        got.push_back(wide.Range(INT_MIN, 1));
    EXPECT_EQ(got, expectedWide);
}

TEST(Random, SameSeedSameDrawsAndStateResumes) {
    Random a(123);
    Random b(123);
    Random other(124);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const float va = a.Value();
        EXPECT_EQ(va, b.Value());
        differs = differs || va != other.Value();
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
    }
    EXPECT_TRUE(differs);

    // Saved before the two draws below, so a generator restored from it must repeat them in the
    // same order. The seed 999 shows that the match comes from the state alone.
    const Random::State saved = a.GetState();
    const int first = a.Range(0, 1000);
    const float second = a.Range(-1.0f, 1.0f);
    Random resumed(999);
    ASSERT_TRUE(resumed.SetState(saved));
    EXPECT_EQ(resumed.Range(0, 1000), first);
    EXPECT_EQ(resumed.Range(-1.0f, 1.0f), second);

    a.SetSeed(123);
    EXPECT_EQ(a.Seed(), 123u);
    Random fresh(123);
    EXPECT_EQ(a.NextUInt64(), fresh.NextUInt64());

    // The all-zero state would only ever give zeros.
    EXPECT_FALSE(resumed.SetState({0, 0, 0, 0}));
    // After the refused state the generator still has a working one to draw from.
    EXPECT_NE(resumed.NextUInt64(), 0u);
}

TEST(Random, IntegerRangeExcludesMax) {
    Random r(1);
    int low = INT_MAX;
    int high = INT_MIN;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(-25, 25);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, -25);
    EXPECT_EQ(high, 24);

    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i)
        ++counts[r.Range(0, 3)];
    // The standard deviation of each count is about 82, so a margin of 500 leaves room for chance
    // but catches a skewed mapping.
    for (const int c : counts)
        EXPECT_NEAR(c, 10000, 500);

    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, -3), 5);
    EXPECT_EQ(r.Range(7, 8), 7);
    // This span is 2^32 - 1, too wide for a signed int, so the width has to be computed in a
    // larger or unsigned type.
    const int wide = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

// A state whose next output is `output`: xoshiro256** returns
// rotl(s1 * 5, 7) * 9, and s1 = rotr(output / 9, 7) / 5 inverts it.
Random WithNextOutput(std::uint64_t s1) {
    Random r;
    // The first word keeps the state from being all zero when s1 is 0, which SetState would
    // refuse. It does not affect the first output, which depends on s1 alone.
    EXPECT_TRUE(r.SetState({0x1234, s1, 0, 0}));
    return r;
}

TEST(Random, FloatRangesIncludeBothEnds) {
    // Next output 0xFFFFFF0000000000: the top 24 bits all set.
    Random top = WithNextOutput(0xb60b600000000ull);
    EXPECT_EQ(top.Value(), 1.0f);
    // The state is set again because the previous draw advanced it.
    top = WithNextOutput(0xb60b600000000ull);
    // The upper end must come out as exactly 0.3f, without rounding past it.
    EXPECT_EQ(top.Range(-0.1f, 0.3f), 0.3f);
    // Next output 0.
    Random bottom = WithNextOutput(0);
    EXPECT_EQ(bottom.Value(), 0.0f);
    bottom = WithNextOutput(0);
    EXPECT_EQ(bottom.Range(-0.1f, 0.3f), -0.1f);

    Random r(5);
    for (int i = 0; i < 10000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        // Unlike the integer version, a reversed float range still covers the interval between its
        // ends.
        const float swapped = r.Range(3.0f, 2.0f);
        ASSERT_GE(swapped, 2.0f);
        ASSERT_LE(swapped, 3.0f);
    }
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
    Random r(9);
    Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
        const Vector3 d = r.OnUnitSphere();
        ASSERT_NEAR(d.Magnitude(), 1.0f, 1e-6f);
        // The mean of 5000 uniform directions is typically about 1 / sqrt(5000) = 0.014 long, well
        // under the limit of 0.05.
        sum += d;
    }
    // Uniform directions average out near the centre.
    EXPECT_LT((sum / 5000.0f).Magnitude(), 0.05f);
}

}  // namespace
}  // namespace platform
