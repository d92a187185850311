// The worker on its own thread while another thread reads the display as the window does.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "InterruptibleSleeper.h"
#include "RunState.h"
#include "SharedDisplay.h"
#include "Text.h"
#include "TransmitLoop.h"
#include "WindowReader.h"
#include "WorkerThread.h"

namespace ulvamir::stress {
namespace {

constexpr std::int32_t kEndless = std::numeric_limits<std::int32_t>::max();

class NoSleep final : public Sleeper {
public:
    void sleepSeconds(int) override {}
};

RunInputs inputsOf(std::int32_t N, int k, int p, std::int32_t h) {
    RunInputs inputs;
    inputs.N = fromUtf8(std::to_string(N));
    inputs.k = fromUtf8(std::to_string(k));
    inputs.p = fromUtf8(std::to_string(p));
    inputs.h = fromUtf8(std::to_string(h));
    return inputs;
}

std::string faultsOf(const WindowReader& reader) {
    std::string all;
    for (const std::string& f : reader.faults())
        all += f + "\n";
    return all;
}

// The same run with nobody reading until it has ended: what a concurrent run must match.
struct Reference {
    std::int32_t Nsent = 0;
    std::int32_t Nres = 0;
    std::int64_t steps = 0;
    SharedDisplay display;
    explicit Reference(std::size_t logCapacity) : display(logCapacity) {}
};

void runAlone(Reference& ref, const RunInputs& inputs, std::uint32_t seed) {
    RunState state;
    state.NoDelay = true;
    NoSleep sleeper;
    TransmitLoop(state, ref.display, inputs, sleeper, seed);
    ref.Nsent = state.Nsent.load();
    ref.Nres = state.Nres.load();
    ref.steps = state.Steps.load();
}

// Refreshes until the worker has sent at least `target` blocks (or has left the run).
void readUntilSent(WindowReader& reader, RunState& state, std::int32_t target, int& tick,
                   SharedDisplay& display) {
    while (state.Nsent.load() < target && !state.Finished.load()) {
        reader.waitForChange();
        reader.refresh();
        reader.checkProgressAgainst(state.Nsent.load());
        display.setTrackBarPosition(1 + tick++ % 5);
    }
}

// Refreshes until Finished, moving the speed slider as an operator might.
void readUntilFinished(WindowReader& reader, RunState& state, SharedDisplay& display) {
    int tick = 0;
    while (!state.Finished.load()) {
        reader.waitForChange();
        reader.refresh();
        reader.checkProgressAgainst(state.Nsent.load());
        display.setTrackBarPosition(1 + tick++ % 5);
    }
}

// The display after the run matches the run made alone: same counters, same last step on
// the timelines, same repeaters, and the same lines in the logs.
void expectSameAsAlone(const RunState& state, SharedDisplay& display, WindowReader& reader,
                       const RunInputs& inputs, std::uint32_t seed, int k, std::int32_t h) {
    Reference ref(display.logCapacity());
    runAlone(ref, inputs, seed);
    WindowReader refReader(ref.display, k);
    refReader.refresh();
    EXPECT_EQ(state.Nsent.load(), ref.Nsent);
    EXPECT_EQ(state.Nres.load(), ref.Nres);
    EXPECT_EQ(state.Steps.load(), ref.steps);
    EXPECT_EQ(reader.last().timeline, refReader.last().timeline);
    EXPECT_EQ(reader.last().info, refReader.last().info);
    EXPECT_EQ(reader.last().statusText, refReader.last().statusText);
    for (Station s : {Station::A, Station::B}) {
        EXPECT_EQ(reader.logView(s), refReader.logView(s)) << "log " << stationIndex(s);
        for (std::int32_t row = 0; row < std::max(h, 1); ++row)
            EXPECT_EQ(toUtf8(display.saverCell(s, row)), toUtf8(ref.display.saverCell(s, row)))
                << "repeater " << stationIndex(s) << " row " << row;
    }
}

struct NaturalEnd {
    const char* name;
    std::int32_t N;
    int k, p;
    std::int32_t h;
    std::size_t logCapacity; // below N: the reader also sees lines dropped
};

const NaturalEnd kNaturalEnds[] = {
    {"frequent errors", 300, 5, 9, 3, 10000},
    {"one-row repeater", 400, 50, 20, 1, 10000},
    {"no repeater: blocked for good", 200, 7, 15, 0, 10000},
    {"long episodes, small log", 600, 5, 12, 17, 16},
    {"no blocks", 0, 5, 9, 3, 10000},
    {"fewer blocks than rows", 40, 5, 9, 50, 10000},
};

void PrintTo(const NaturalEnd& c, std::ostream* os) {
    *os << c.name;
}

class NaturalEndTest : public ::testing::TestWithParam<NaturalEnd> {};

TEST_P(NaturalEndTest, ExperimentRunReadConcurrentlyEndsAsARunReadAfterwards) {
    const NaturalEnd& c = GetParam();
    const RunInputs inputs = inputsOf(c.N, c.k, c.p, c.h);
    const std::uint32_t seed = 1234567u;
    RunState state;
    state.NoDelay = true;
    SharedDisplay display(c.logCapacity);
    WindowReader reader(display, c.k);
    NoSleep sleeper;

    std::thread worker([&] { TransmitLoop(state, display, inputs, sleeper, seed); });
    readUntilFinished(reader, state, display);
    worker.join();
    reader.refresh();

    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(state.Nsent.load(), c.N);
    EXPECT_EQ(reader.last().progressMax, c.N);
    EXPECT_EQ(reader.last().progressPosition, state.Nsent.load());
    EXPECT_TRUE(reader.timerSeen());
    if (c.h >= 1 && !reader.logDropped(Station::A) && !reader.logDropped(Station::B)) {
        // Every episode is over before the last block: every data field reached both logs.
        EXPECT_EQ(reader.logLines(Station::A), static_cast<std::uint64_t>(c.N));
        EXPECT_EQ(reader.logLines(Station::B), static_cast<std::uint64_t>(c.N));
    }
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
    expectSameAsAlone(state, display, reader, inputs, seed, c.k, c.h);
}

INSTANTIATE_TEST_SUITE_P(Runs, NaturalEndTest, ::testing::ValuesIn(kNaturalEnds),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

struct StopCase {
    const char* name;
    bool stopWhilePaused;
};

const StopCase kStops[] = {{"StopWhileRunning", false}, {"StopWhilePaused", true}};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTest, PausedResumedAndStoppedWhileRead) {
    const StopCase& c = GetParam();
    RunState state;
    state.NoDelay = true;
    SharedDisplay display(1000);
    WindowReader reader(display, 5);
    NoSleep sleeper;

    // An endless run can only end by Stop.
    std::thread worker(
        [&] { TransmitLoop(state, display, inputsOf(kEndless, 5, 99, 5), sleeper, 99u); });
    int tick = 0;
    readUntilSent(reader, state, 3000, tick, display);
    for (int round = 0; round < 20; ++round) {
        state.setPaused(true);
        for (int i = 0; i < 3; ++i)
            reader.refresh();
        state.setPaused(false);
        readUntilSent(reader, state, state.Nsent.load() + 100, tick, display);
    }
    if (c.stopWhilePaused)
        state.setPaused(true);
    state.StopRequested.store(true);
    if (c.stopWhilePaused)
        state.setPaused(false);
    readUntilFinished(reader, state, display);
    worker.join();
    reader.refresh();

    EXPECT_TRUE(state.Finished.load());
    EXPECT_GE(state.Nsent.load(), 5000);
    EXPECT_LT(state.Nsent.load(), kEndless);
    EXPECT_GE(state.Steps.load(), state.Nsent.load());
    EXPECT_EQ(reader.last().progressPosition, state.Nsent.load());
    EXPECT_FALSE(reader.timerSeen()) << "a stopped run must not ask for the results by itself";
    for (Station s : {Station::A, Station::B})
        EXPECT_LE(reader.logLines(s), static_cast<std::uint64_t>(state.Nsent.load()));
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
}

INSTANTIATE_TEST_SUITE_P(Runs, StopTest, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

struct DemoCase {
    const char* name;
    std::int32_t N;
    bool stop; // Stop before the sleep is cut short; else the run ends by itself
};

const DemoCase kDemos[] = {{"EndsByItself", 12, false}, {"Stopped", kEndless, true}};

void PrintTo(const DemoCase& c, std::ostream* os) {
    *os << c.name;
}

class DemoTest : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoTest, SleepCutShortFromTheReadingThread) {
    const DemoCase& c = GetParam();
    const RunInputs inputs = inputsOf(c.N, 5, 9, 3);
    const std::uint32_t seed = 4242u;
    RunState state;
    state.NoDelay = false;
    SharedDisplay display;
    display.setTrackBarPosition(5);
    WindowReader reader(display, 5);
    InterruptibleSleeper sleeper;

    std::thread worker([&] { TransmitLoop(state, display, inputs, sleeper, seed); });
    // The first step is shown, then the worker sleeps a second.
    while (state.Nsent.load() < 1) {
        reader.waitForChange();
        reader.refresh();
    }
    if (c.stop)
        state.StopRequested.store(true);
    sleeper.interrupt();
    readUntilFinished(reader, state, display);
    worker.join();
    reader.refresh();

    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(reader.last().progressPosition, state.Nsent.load());
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
    if (c.stop) {
        EXPECT_LT(state.Nsent.load(), c.N);
        EXPECT_FALSE(reader.timerSeen());
    } else {
        EXPECT_EQ(state.Nsent.load(), c.N);
        EXPECT_TRUE(reader.timerSeen());
        // Demonstration and experiment mode differ only in the pauses.
        expectSameAsAlone(state, display, reader, inputs, seed, 5, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, DemoTest, ::testing::ValuesIn(kDemos),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the window in the middle of a paused demonstration run ends the worker at once.
TEST(WorkerThreadStress, AbortOfAPausedDemoRunWhileRead) {
    RunState state;
    state.NoDelay = false;
    SharedDisplay display;
    display.setTrackBarPosition(1); // five-second sleeps: only abort can make this quick
    WindowReader reader(display, 5);
    std::atomic<bool> ended{false};
    WorkerThread worker(state, display);

    worker.start(
        inputsOf(kEndless, 5, 9, 3), [&] { ended.store(true); }, 7u);
    while (state.Nsent.load() < 1) {
        reader.waitForChange();
        reader.refresh();
    }
    state.setPaused(true);
    reader.refresh();
    worker.abort();
    reader.refresh();

    EXPECT_TRUE(state.Finished.load());
    EXPECT_TRUE(ended.load());
    EXPECT_FALSE(worker.active());
    EXPECT_FALSE(worker.error());
    EXPECT_LT(state.Nsent.load(), kEndless);
    EXPECT_EQ(reader.last().progressPosition, state.Nsent.load());
    EXPECT_FALSE(reader.timerSeen());
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
}

} // namespace
} // namespace ulvamir::stress
