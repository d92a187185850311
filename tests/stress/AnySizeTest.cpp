// Runs with repeaters of any size: storage grows with the entries written, not with the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "InstantPacer.h"
#include "RunState.h"
#include "Text.h"
#include "TransmitLoop.h"

namespace ulvamir::stress {
namespace {

// Counts the log lines and keeps the progress; shows nothing else.
class CountingSurface final : public DisplaySurface {
public:
    void appendLog(Station station, std::u16string_view) override {
        ++logLines[stationIndex(station)];
    }
    void setProgressPosition(std::int32_t position) override { progress = position; }

    std::array<std::uint64_t, 2> logLines{0, 0};
    std::int32_t progress = 0;
};

struct AnySize {
    const char* name;
    std::int32_t N;
    int k;
    std::int32_t h;
};

const AnySize kSizes[] = {
    {"LargestCapacity", 100000, 5, RunParameters::kMaxH},
    {"MoreRowsThanBlocks", 1000, 50, 1001},
    {"FewerRowsThanBlocks", 100000, 5, 1000},
};

RunParameters paramsOf(const AnySize& c) {
    return RunParameters::validate(c.N, c.k, 99, c.h);
}

// Station A's data field of its i-th new block (from 0): k times letter i mod 26.
std::u16string fieldA(std::int64_t i, int k) {
    return std::u16string(static_cast<std::size_t>(k), static_cast<char16_t>(u'a' + i % 26));
}

// The rows worth looking at in a repeater of h rows after N pushes.
std::vector<std::int64_t> probeRows(std::int64_t N, std::int64_t h) {
    const std::int64_t firstFilled = h - N;
    std::vector<std::int64_t> rows = {
        0, 1, h / 2, firstFilled - 1, firstFilled, firstFilled + 1, h - 2, h - 1};
    std::erase_if(rows, [h](std::int64_t r) { return r < 0 || r >= h; });
    return rows;
}

// After a run ended by itself every episode is over, so each repeater holds the last
// min(N, h) data fields in the order sent, the newest in the last row, and rows above them
// are empty. Row r thus holds block N - h + r.
void expectLastFieldsInOrder(const Repeaters& repeaters, std::int64_t N, int k, std::int64_t h) {
    for (std::int64_t row : probeRows(N, h)) {
        const std::int64_t block = N - h + row;
        const std::u16string expected = block >= 0 ? fieldA(block, k) : std::u16string();
        EXPECT_EQ(toUtf8(repeaters.row(Station::A, static_cast<std::int32_t>(row))),
                  toUtf8(expected))
            << "row " << row;
    }
}

void PrintTo(const AnySize& c, std::ostream* os) {
    *os << c.name;
}

class AnySizeTest : public ::testing::TestWithParam<AnySize> {};

TEST_P(AnySizeTest, RepeaterStoresOnlyTheEntriesWritten) {
    const AnySize& c = GetParam();
    RunState state;
    state.NoDelay = true;
    CountingSurface surface;
    InstantPacer pacer;

    TransmitLoop(state, surface, paramsOf(c), pacer, 2024u);

    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(state.Nsent.load(), c.N);
    EXPECT_EQ(surface.progress, c.N);
    EXPECT_EQ(surface.logLines[0], static_cast<std::uint64_t>(c.N));
    EXPECT_EQ(surface.logLines[1], static_cast<std::uint64_t>(c.N));
    for (Station s : {Station::A, Station::B}) {
        EXPECT_EQ(state.repeaters.view(s).rows, c.h);
        // Each push writes one byte; rotations reuse them. Nothing scales with the rows: storage
        // is made a chunk at a time, so it holds at most one chunk beyond the rows written.
        EXPECT_LE(state.repeaters.storedBytes(s),
                  static_cast<std::size_t>(std::min(c.N, c.h)) + StorageRepeater::kChunkRows);
    }
    expectLastFieldsInOrder(state.repeaters, c.N, c.k, c.h);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnySizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ulvamir::stress
