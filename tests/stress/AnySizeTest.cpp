// Runs with repeaters of any size: storage grows with the entries written, not with the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RepeaterSurface.h"
#include "RunState.h"
#include "SharedDisplay.h"
#include "Text.h"
#include "TransmitLoop.h"

namespace ulvamir::stress {
namespace {

class NoSleep final : public Sleeper {
public:
    void sleepSeconds(int) override {}
};

struct AnySize {
    const char* name;
    std::int32_t N;
    int k;
    std::int32_t h;
};

const AnySize kSizes[] = {
    {"LargestCapacity", 100000, 5, 2147483647},
    {"TenMillionRows", 100000, 5, 10000000},
    {"MoreRowsThanBlocks", 1000, 50, 1001},
    {"FewerRowsThanBlocks", 100000, 5, 1000},
};

RunInputs inputsOf(const AnySize& c) {
    RunInputs inputs;
    inputs.N = fromUtf8(std::to_string(c.N));
    inputs.k = fromUtf8(std::to_string(c.k));
    inputs.p = u"99";
    inputs.h = fromUtf8(std::to_string(c.h));
    return inputs;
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
template <class Surface>
void expectLastFieldsInOrder(const Surface& surface, std::int64_t N, int k, std::int64_t h) {
    for (std::int64_t row : probeRows(N, h)) {
        const std::int64_t block = N - h + row;
        const std::u16string expected = block >= 0 ? fieldA(block, k) : std::u16string();
        EXPECT_EQ(toUtf8(surface.saverCell(Station::A, static_cast<std::int32_t>(row))),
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
    const RunInputs inputs = inputsOf(c);
    RunState state;
    state.NoDelay = true;
    RepeaterSurface surface;
    NoSleep sleeper;

    TransmitLoop(state, surface, inputs, sleeper, 2024u);

    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(state.Nsent.load(), c.N);
    EXPECT_EQ(surface.progressPosition(), c.N);
    EXPECT_TRUE(surface.timerEnabled());
    EXPECT_EQ(surface.logLines(Station::A), static_cast<std::uint64_t>(c.N));
    EXPECT_EQ(surface.logLines(Station::B), static_cast<std::uint64_t>(c.N));
    for (Station s : {Station::A, Station::B}) {
        const StorageRepeater& repeater = surface.repeater(s);
        EXPECT_EQ(repeater.rowCount(), c.h);
        // Each push writes one slot; rotations reuse them. Nothing scales with the rows.
        EXPECT_LE(repeater.storedSlots(), static_cast<std::size_t>(std::min(c.N, c.h)));
    }
    expectLastFieldsInOrder(surface, c.N, c.k, c.h);
}

// The window's own display store holds the same rows at the same places.
TEST_P(AnySizeTest, SharedDisplayHoldsTheSameRows) {
    const AnySize& c = GetParam();
    const RunInputs inputs = inputsOf(c);
    RunState state;
    state.NoDelay = true;
    SharedDisplay display;
    NoSleep sleeper;

    TransmitLoop(state, display, inputs, sleeper, 2024u);

    EXPECT_EQ(state.Nsent.load(), c.N);
    EXPECT_EQ(display.saverRowCount(Station::A), c.h);
    expectLastFieldsInOrder(display, c.N, c.k, c.h);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnySizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ulvamir::stress
