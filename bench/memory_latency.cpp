// How far the machine's cache reaches for one core, and what the memory beyond
// it gives. BM_MemoryLatency: the time of a load that must wait for the one
// before it, walking a random cycle through one line in each 64 bytes of a
// block of the given size. Below the size the core's caches hold, a load costs
// a few nanoseconds; above it, the memory's latency. The battle's cost per
// turret grows between two sizes whose worlds lie on either side of that step
// (the README's growth figures rest on it), so this says where the step is on
// the machine at hand: a virtual machine's core may reach much less cache than
// the processor reports. BM_MemoryScattered: the same with many walks at once;
// BM_MemoryStream: a read in order.
//
// The blocks are asked for in huge pages, as the runtime's pool is, so that
// the walks measure the caches rather than the address translation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t LINE = 64;
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

// A block of `bytes` in huge pages, as the runtime's pool asks for them.
std::unique_ptr<char, FreeBlock> HugeBlock(std::size_t bytes) {
    const std::size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    std::unique_ptr<char, FreeBlock> block(
        static_cast<char*>(std::aligned_alloc(HUGE_PAGE, rounded)));
#if defined(__linux__)
    if (block) madvise(block.get(), rounded, MADV_HUGEPAGE);
#endif
    return block;
}

// Links the first word of each line of `block` into one cycle through every
// line, in a fixed random order; returns the line the walk starts at.
char* LinkCycle(char* block, std::size_t lines) {
    std::vector<std::size_t> order(lines);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937_64(1));
    for (std::size_t i = 0; i < lines; ++i)
        *reinterpret_cast<char**>(block + order[i] * LINE) = block + order[(i + 1) % lines] * LINE;
    return block + order[0] * LINE;
}

// Walks CHAINS places of the cycle at once: the loads of one place wait for
// each other, those of different places do not.
template <std::size_t CHAINS>
void Walk(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1024;
    const std::size_t lines = bytes / LINE;
    auto block = HugeBlock(bytes);
    if (!block) {
        state.SkipWithError("no memory for the block");
        return;
    }
    char* at[CHAINS];
    at[0] = LinkCycle(block.get(), lines);
    // Once round the cycle, so that what fits is in the cache; the places
    // start spread over it.
    for (std::size_t i = 0, k = 1; i < lines; ++i) {
        at[0] = *reinterpret_cast<char**>(at[0]);
        if (k < CHAINS && i == k * lines / CHAINS) at[k++] = at[0];
    }
    constexpr std::int64_t STEPS = (1 << 16) / CHAINS;  // per place and iteration
    using Clock = std::chrono::steady_clock;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (std::int64_t i = 0; i < STEPS; ++i)
            for (char*& place : at)
                place = *reinterpret_cast<char**>(place);
        benchmark::DoNotOptimize(at);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double loads = static_cast<double>(state.iterations()) * STEPS * CHAINS;
    state.counters["ns_per_load"] = 1e9 * seconds / loads;
}

void BM_MemoryLatency(benchmark::State& state) {
    Walk<1>(state);
}

// The same with 16 walks at once: the time per load when the core keeps as
// many misses in flight as it can, the best that scattered loads can do.
void BM_MemoryScattered(benchmark::State& state) {
    Walk<16>(state);
}

// 256 KB to 256 MB of blocks, doubling.
BENCHMARK(BM_MemoryLatency)->ArgName("KB")->RangeMultiplier(2)->Range(256, 256 * 1024);
BENCHMARK(BM_MemoryScattered)->ArgName("KB")->Arg(1024)->Arg(4 * 1024)->Arg(256 * 1024);

// What one core reads in order from a block of the given size, where the
// hardware's prefetching can run ahead: the most memory a frame can take in a
// second however its loads are ordered, once its world is larger than the cache.
void BM_MemoryStream(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1024;
    auto block = HugeBlock(bytes);
    if (!block) {
        state.SkipWithError("no memory for the block");
        return;
    }
    auto* words = reinterpret_cast<std::uint64_t*>(block.get());
    const std::size_t count = bytes / sizeof(std::uint64_t);
    std::fill(words, words + count, std::uint64_t{1});
    for (auto _ : state) {
        // One word of each line, so that the loop waits for lines, not for adds.
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < count; i += LINE / sizeof(std::uint64_t))
            sum += words[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MemoryStream)->ArgName("KB")->Arg(1024)->Arg(256 * 1024);

}  // namespace
