// The display-free run against the full engine: the same counts for the same seed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <tuple>
#include <vector>

#include "BlockingRun.h"
#include "FullEngine.h"

namespace ulvamir {
namespace {

RunParameters params(std::int32_t N, std::int32_t k, std::int32_t p, std::int32_t h) {
    return RunParameters::validate(N, k, p, h);
}

// k and p; h, N and the seed vary inside each case. The p values cover every position hit
// (5, 7), the first value with a miss (8), the offered values, the last value that can hit
// (32774), the first that cannot (32775) and the largest.
class CountingEqualsEngine : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CountingEqualsEngine, SameCountsForEverySeed) {
    const auto [k, p] = GetParam();
    constexpr std::int32_t kLarge = 12000;
    const std::vector<std::uint32_t> seeds{0, 1, 987654321, 4294967295u};
    for (const std::int32_t h : {1, 3, 1000}) {
        for (const std::int32_t N : {0, 1, h, h + 1, h + 2, kLarge}) {
            const RunParameters rp = params(N, k, p, h);
            const BlockingRun counting(rp);
            for (const std::uint32_t seed : seeds) {
                SCOPED_TRACE(testing::Message() << "N=" << N << " k=" << k << " p=" << p
                                                << " h=" << h << " seed=" << seed);
                const RunCounts expected = test::fullEngineRun(rp, seed);
                const RunCounts got = counting.run(seed);
                EXPECT_EQ(got.Nres, expected.Nres);
                EXPECT_EQ(got.Nsent, expected.Nsent);
                EXPECT_EQ(got.steps, expected.steps);
                EXPECT_FALSE(got.cancelled);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CountingEqualsEngine,
                         ::testing::Combine(::testing::Values(5, 50),
                                            ::testing::Values(5, 7, 8, 15, 99, 199, 499, 999, 4999,
                                                              19999, 32774, 32775, 99999,
                                                              2147483647)));

// Runs with many episodes, where a wrong jump or a wrong block count would show at once.
TEST(BlockingRun, ManyEpisodesMatchTheEngine) {
    for (const std::uint32_t seed : {2u, 3u, 77u}) {
        for (const std::int32_t h : {2, 7, 64}) {
            const RunParameters rp = params(30000, 5, 99, h);
            const RunCounts expected = test::fullEngineRun(rp, seed);
            ASSERT_GT(expected.Nres, 100);
            EXPECT_EQ(BlockingRun(rp).run(seed), expected) << "h=" << h << " seed=" << seed;
        }
    }
}

TEST(BlockingRun, BlocksDoneAddsUpToNsent) {
    const BlockingRun run(params(1000000, 5, 999, 3));
    std::atomic<std::int64_t> blocks{0};
    const RunCounts counts = run.run(5, nullptr, &blocks);
    EXPECT_EQ(counts.Nsent, 1000000);
    EXPECT_EQ(blocks.load(), 1000000);
}

TEST(BlockingRun, CancelStopsALongRunEarly) {
    // A run that would take far longer than the test: 2e9 blocks of 110 draws each.
    const BlockingRun run(params(2000000000, 50, 32774, 3));
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> blocks{0};
    std::thread canceller([&] {
        while (blocks.load() == 0)
            std::this_thread::yield();
        cancel.store(true);
    });
    const RunCounts counts = run.run(1, &cancel, &blocks);
    canceller.join();
    EXPECT_TRUE(counts.cancelled);
    EXPECT_GT(counts.Nsent, 0);
    EXPECT_LT(counts.Nsent, 2000000000);
    EXPECT_EQ(blocks.load(), counts.Nsent);
}

} // namespace
} // namespace ulvamir
