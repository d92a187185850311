// The worker on its own thread while another thread reads the display as the window does.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "DemoPacer.h"
#include "InstantPacer.h"
#include "RunState.h"
#include "SharedDisplay.h"
#include "TransmitLoop.h"
#include "WindowReader.h"
#include "WorkerThread.h"

namespace ulvamir::stress {
namespace {

constexpr std::int32_t kEndless = std::numeric_limits<std::int32_t>::max();

RunParameters paramsOf(std::int32_t N, int k, int p, std::int32_t h) {
    return RunParameters::validate(N, k, p, h);
}

std::string faultsOf(const WindowReader& reader) {
    std::string all;
    for (const std::string& f : reader.faults())
        all += f + "\n";
    return all;
}

// The same run with nobody reading until it has ended: what a concurrent run must match.
struct Reference {
    RunState state;
    SharedDisplay display;
    explicit Reference(std::size_t logCapacity) : display(logCapacity) {}
};

void runAlone(Reference& ref, const RunParameters& params, std::uint32_t seed) {
    ref.state.NoDelay = true;
    InstantPacer pacer;
    TransmitLoop(ref.state, ref.display, params, pacer, seed);
}

// Refreshes until the worker has sent at least `target` blocks (or has left the run).
void readUntilSent(WindowReader& reader, RunState& state, std::int32_t target) {
    while (state.Nsent.load() < target && !state.Finished.load()) {
        reader.waitForChange();
        reader.refresh();
        reader.checkProgressAgainst(state.Nsent.load());
    }
}

// Refreshes until Finished, moving the speed slider as an operator might when given one.
void readUntilFinished(WindowReader& reader, RunState& state, DemoPacer* slider = nullptr) {
    int tick = 0;
    while (!state.Finished.load()) {
        reader.waitForChange();
        reader.refresh();
        reader.checkProgressAgainst(state.Nsent.load());
        if (slider)
            slider->setSpeed(1 + tick++ % 5);
    }
}

// The display after the run matches the run made alone: same counters, same last step on
// the timelines, same repeaters, and the same lines in the logs.
void expectSameAsAlone(const RunState& state, SharedDisplay& display, WindowReader& reader,
                       const RunParameters& params, std::uint32_t seed) {
    Reference ref(display.logCapacity());
    runAlone(ref, params, seed);
    WindowReader refReader(ref.display, ref.state.repeaters, params.k());
    refReader.refresh();
    EXPECT_EQ(state.Nsent.load(), ref.state.Nsent.load());
    EXPECT_EQ(state.Nres.load(), ref.state.Nres.load());
    EXPECT_EQ(state.Steps.load(), ref.state.Steps.load());
    EXPECT_EQ(reader.last().timeline, refReader.last().timeline);
    EXPECT_EQ(reader.last().info, refReader.last().info);
    EXPECT_EQ(reader.last().statusText, refReader.last().statusText);
    for (Station s : {Station::A, Station::B}) {
        EXPECT_EQ(reader.logView(s), refReader.logView(s)) << "log " << stationIndex(s);
        EXPECT_EQ(state.repeaters.rows(s), ref.state.repeaters.rows(s))
            << "repeater " << stationIndex(s);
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
    {"frequent errors", 300, 5, 9, 3, 10000},         {"one-row repeater", 400, 50, 20, 1, 10000},
    {"long episodes, small log", 600, 5, 12, 17, 16}, {"no blocks", 0, 5, 9, 3, 10000},
    {"fewer blocks than rows", 40, 5, 9, 50, 10000},
};

void PrintTo(const NaturalEnd& c, std::ostream* os) {
    *os << c.name;
}

class NaturalEndTest : public ::testing::TestWithParam<NaturalEnd> {};

TEST_P(NaturalEndTest, ExperimentRunReadConcurrentlyEndsAsARunReadAfterwards) {
    const NaturalEnd& c = GetParam();
    const RunParameters params = paramsOf(c.N, c.k, c.p, c.h);
    const std::uint32_t seed = 1234567u;
    RunState state;
    state.NoDelay = true;
    SharedDisplay display(c.logCapacity);
    WindowReader reader(display, state.repeaters, c.k);
    InstantPacer pacer;

    std::thread worker([&] { TransmitLoop(state, display, params, pacer, seed); });
    readUntilFinished(reader, state);
    worker.join();
    reader.refresh();

    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(state.Nsent.load(), c.N);
    EXPECT_EQ(reader.last().progressMax, c.N);
    EXPECT_EQ(reader.last().progressPosition, state.Nsent.load());
    if (!reader.logDropped(Station::A) && !reader.logDropped(Station::B)) {
        // Every episode is over before the last block: every data field reached both logs.
        EXPECT_EQ(reader.logLines(Station::A), static_cast<std::uint64_t>(c.N));
        EXPECT_EQ(reader.logLines(Station::B), static_cast<std::uint64_t>(c.N));
    }
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
    expectSameAsAlone(state, display, reader, params, seed);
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
    WindowReader reader(display, state.repeaters, 5);
    InstantPacer pacer;

    // An endless run can only end by Stop.
    std::thread worker(
        [&] { TransmitLoop(state, display, paramsOf(kEndless, 5, 99, 5), pacer, 99u); });
    readUntilSent(reader, state, 3000);
    for (int round = 0; round < 20; ++round) {
        state.setPaused(true);
        for (int i = 0; i < 3; ++i)
            reader.refresh();
        state.setPaused(false);
        readUntilSent(reader, state, state.Nsent.load() + 100);
    }
    if (c.stopWhilePaused)
        state.setPaused(true);
    state.StopRequested.store(true);
    if (c.stopWhilePaused)
        state.setPaused(false);
    readUntilFinished(reader, state);
    worker.join();
    reader.refresh();

    EXPECT_TRUE(state.Finished.load());
    EXPECT_GE(state.Nsent.load(), 5000);
    EXPECT_LT(state.Nsent.load(), kEndless);
    EXPECT_GE(state.Steps.load(), state.Nsent.load());
    EXPECT_EQ(reader.last().progressPosition, state.Nsent.load());
    for (Station s : {Station::A, Station::B})
        EXPECT_LE(reader.logLines(s), static_cast<std::uint64_t>(state.Nsent.load()));
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
}

INSTANTIATE_TEST_SUITE_P(Runs, StopTest, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

struct DemoCase {
    const char* name;
    std::int32_t N;
    bool stop; // a Stop cuts the delay short; else the delays are cut short from then on
};

const DemoCase kDemos[] = {{"EndsByItself", 12, false}, {"Stopped", kEndless, true}};

void PrintTo(const DemoCase& c, std::ostream* os) {
    *os << c.name;
}

class DemoTest : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoTest, DelayCutShortFromTheReadingThread) {
    const DemoCase& c = GetParam();
    const RunParameters params = paramsOf(c.N, 5, 9, 3);
    const std::uint32_t seed = 4242u;
    RunState state;
    state.NoDelay = false;
    SharedDisplay display;
    WindowReader reader(display, state.repeaters, 5);
    DemoPacer pacer;
    pacer.setSpeed(5);

    std::thread worker([&] { TransmitLoop(state, display, params, pacer, seed); });
    // The first step is shown, then the worker waits a second.
    while (state.Nsent.load() < 1) {
        reader.waitForChange();
        reader.refresh();
    }
    if (c.stop)
        state.requestStop(pacer);
    else
        pacer.interrupt();
    readUntilFinished(reader, state, &pacer);
    worker.join();
    reader.refresh();

    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(reader.last().progressPosition, state.Nsent.load());
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
    if (c.stop) {
        EXPECT_LT(state.Nsent.load(), c.N);
    } else {
        EXPECT_EQ(state.Nsent.load(), c.N);
        // Demonstration and experiment mode differ only in the pauses.
        expectSameAsAlone(state, display, reader, params, seed);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, DemoTest, ::testing::ValuesIn(kDemos),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the window in the middle of a paused demonstration run ends the worker at once.
TEST(WorkerThreadStress, AbortOfAPausedDemoRunWhileRead) {
    RunState state;
    state.NoDelay = false;
    SharedDisplay display;
    DemoPacer pacer;
    pacer.setSpeed(1); // five-second delays: only abort can make this quick
    WindowReader reader(display, state.repeaters, 5);
    std::atomic<bool> ended{false};
    WorkerThread worker(state, display, pacer);

    worker.start(
        paramsOf(kEndless, 5, 9, 3), [&] { ended.store(true); }, 7u);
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
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
}

} // namespace
} // namespace ulvamir::stress

namespace ulvamir::stress {
namespace {

// An experiment run writes its whole run as one batch; the reader must still see it move on,
// a whole step at a time, while it goes, and the stop must leave the last step shown.
TEST(LongBatchStress, ReaderSeesAnExperimentRunMoveOnWholeStepsAtATime) {
    RunState state;
    state.NoDelay = true;
    SharedDisplay display;
    WindowReader reader(display, state.repeaters, 5);
    InstantPacer pacer;
    WorkerThread worker(state, display, pacer);
    worker.start(paramsOf(kEndless, 5, 99, 3), {}, 11u);

    // Only a guard against a display that never shows the run: a working one moves on every
    // millisecond or so.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int advances = 0;
    std::int32_t shown = 0;
    while (advances < 20 && std::chrono::steady_clock::now() < giveUp) {
        reader.waitForChange();
        reader.refresh();
        reader.checkProgressAgainst(state.Nsent.load());
        if (reader.last().progressPosition > shown) {
            shown = reader.last().progressPosition;
            ++advances;
        }
    }
    EXPECT_FALSE(state.Finished.load()); // all of it seen while the run went on
    worker.abort();
    reader.refresh();

    EXPECT_EQ(advances, 20);
    EXPECT_EQ(reader.last().progressPosition, state.Nsent.load());
    EXPECT_TRUE(reader.faults().empty()) << faultsOf(reader);
}

} // namespace
} // namespace ulvamir::stress
