// Stop, pause, demo delays and refused parameters of a run.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ConversionError.h"
#include "ParameterError.h"
#include "RecorderSurface.h"
#include "RunState.h"
#include "ScriptedSleeper.h"
#include "TransmitLoop.h"

namespace ulvamir {
namespace {

using test::RecorderSurface;
using test::ScriptedSleeper;
using Kind = RecorderSurface::Kind;

struct StopCase {
    const char16_t* p;
    const char16_t* h;
    int stopAfter; // steps completed when the stop request is seen
    std::int32_t nres, nsent;
};

class StopAtStep : public ::testing::TestWithParam<StopCase> {};

// With p = 5 and h = 3 (N = 10) the first episode is: steps 1-3 normal (error found in
// step 1, the switch in step 3), steps 4-6 repetitions, step 7 the return.
TEST_P(StopAtStep, CountsAnUnfinishedEpisodeExactlyWhenPendingIsNotZero) {
    const StopCase& c = GetParam();
    RunState state;
    state.NoDelay = true;
    RecorderSurface surface;
    ScriptedSleeper sleeper;
    std::size_t writesAtStop = 0;
    surface.onBatchEnd = [&](int batches) {
        if (batches == c.stopAfter) {
            state.StopRequested = true;
            writesAtStop = surface.writes().size();
        }
    };
    TransmitLoop(state, surface, RunInputs{u"10", u"5", c.p, c.h}, sleeper, 1u);
    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(state.Nres.load(), c.nres);
    EXPECT_EQ(state.Nsent.load(), c.nsent);
    EXPECT_EQ(state.Steps.load(), c.stopAfter);
    EXPECT_EQ(surface.writes().size(), writesAtStop); // nothing after the stop, no timer
    EXPECT_EQ(surface.timerEnables(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Episodes, StopAtStep,
    ::testing::Values(StopCase{u"5", u"3", 1, 1, 1},       // blocking, pending 1
                      StopCase{u"5", u"3", 3, 1, 3},       // just switched, pending 3
                      StopCase{u"5", u"3", 5, 1, 3},       // one repetition left
                      StopCase{u"5", u"3", 6, 0, 3},       // repetitions done, return not yet
                      StopCase{u"5", u"3", 7, 1, 3},       // returned: counted by the return only
                      StopCase{u"5", u"1", 2, 0, 1},       // h = 1: switch, then the repetition
                      StopCase{u"5", u"0", 4, 1, 4},       // h = 0: blocked for good
                      StopCase{u"99999", u"3", 5, 0, 5})); // no error at all

// The delay of a demo step is 6 - slider position seconds, the slider read at every delay;
// a normal step has one delay at its end, the switch one before and one after "Запрос",
// a repetition one, the return step none. The batch is closed while the worker sleeps.
TEST(RunControl, DemoDelaysFollowTheSliderAndTheStepKinds) {
    RunState state;
    RecorderSurface surface;
    ScriptedSleeper sleeper;
    std::vector<int> positions;
    std::vector<std::size_t> writesAtSleep;
    bool sleptInBatch = false;
    positions.push_back(surface.trackBar);
    sleeper.afterSleep = [&](int count) {
        sleptInBatch = sleptInBatch || surface.inBatch();
        writesAtSleep.push_back(surface.writes().size());
        surface.trackBar = 1 + count % 5;
        positions.push_back(surface.trackBar);
    };
    TransmitLoop(state, surface, RunInputs{u"10", u"5", u"5", u"3"}, sleeper, 1u);

    // Episodes at blocks 0-2, 3-5, 6-8 (see the stop table), block 9 clean.
    ASSERT_EQ(state.Nres.load(), 3);
    ASSERT_EQ(sleeper.requested.size(), 10u + 3u * (1u + 3u));
    for (std::size_t n = 0; n < sleeper.requested.size(); ++n)
        EXPECT_EQ(sleeper.requested[n], 6 - positions[n]) << "delay " << n;
    EXPECT_FALSE(sleptInBatch);

    // Delays 3 and 4 belong to the switch: before "Запрос" is shown, then before the status.
    const auto& w = surface.writes();
    EXPECT_EQ(w[writesAtSleep[2] - 1].text, u"Блокировка");
    EXPECT_EQ(w[writesAtSleep[3] - 1],
              (RecorderSurface::Write{Kind::Timeline, Station::B, 10, u"Запрос", {}}));
    EXPECT_EQ(w[writesAtSleep[3]].kind, Kind::Status);
    EXPECT_EQ(w[writesAtSleep[3]].colour, kRed);
}

TEST(RunControl, NoDelayIsReadAtEveryDelay) {
    RunState state;
    RecorderSurface surface;
    ScriptedSleeper sleeper;
    sleeper.afterSleep = [&](int count) {
        if (count == 3)
            state.NoDelay = true;
    };
    TransmitLoop(state, surface, RunInputs{u"50", u"5", u"99", u"3"}, sleeper, 1u);
    EXPECT_EQ(sleeper.requested, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(state.Nsent.load(), 50);
}

// The worker sets Paused itself at the end of its second step (as the window would between
// steps) and tells the test, which then either clears it, or asks for a stop first and then
// clears it, the way Stop does. Clearing is done both through setPaused and by a plain
// store to the flag.
enum class Clear { Resume, ResumeByStore, StopThenResume };

class PauseTest : public ::testing::TestWithParam<Clear> {};

TEST_P(PauseTest, PausedHoldsTheWorkerBeforeItsNextStepUntilCleared) {
    const Clear how = GetParam();
    const RunInputs inputs{u"400", u"5", u"99", u"3"};
    RunState state;
    state.NoDelay = true;
    RecorderSurface surface;
    ScriptedSleeper sleeper;
    std::mutex mutex;
    std::condition_variable cv;
    bool paused = false;
    std::size_t writesAtPause = 0;
    surface.onBatchEnd = [&](int batches) {
        if (batches != 2)
            return;
        state.setPaused(true);
        std::lock_guard lock(mutex);
        writesAtPause = surface.writes().size();
        paused = true;
        cv.notify_all();
    };
    std::thread worker([&] { TransmitLoop(state, surface, inputs, sleeper, 7u); });
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return paused; });
    }
    if (how == Clear::StopThenResume)
        state.StopRequested = true;
    if (how == Clear::ResumeByStore)
        state.Paused = false;
    else
        state.setPaused(false);
    worker.join();

    if (how == Clear::StopThenResume) {
        EXPECT_EQ(state.Steps.load(), 2);
        EXPECT_EQ(surface.writes().size(), writesAtPause);
        EXPECT_TRUE(state.Finished.load());
        return;
    }
    // Resumed: the same run as one never paused.
    RunState plainState;
    plainState.NoDelay = true;
    RecorderSurface plain;
    TransmitLoop(plainState, plain, inputs, sleeper, 7u);
    EXPECT_EQ(state.Nsent.load(), 400);
    EXPECT_EQ(surface.writes(), plain.writes());
    EXPECT_EQ(state.Nres.load(), plainState.Nres.load());
}

INSTANTIATE_TEST_SUITE_P(Clearing, PauseTest,
                         ::testing::Values(Clear::Resume, Clear::ResumeByStore,
                                           Clear::StopThenResume));

struct RefusedCase {
    RunInputs inputs;
    bool conversion; // ConversionError, else ParameterError
    std::u16string message;
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Refused before anything runs: Finished, the counters and the display are untouched.
TEST_P(Refused, BeforeAnythingRuns) {
    const RefusedCase& c = GetParam();
    RunState state;
    state.Finished = true;
    state.Nsent = 17;
    state.Nres = 4;
    RecorderSurface surface;
    ScriptedSleeper sleeper;
    try {
        TransmitLoop(state, surface, c.inputs, sleeper, 1u);
        ADD_FAILURE() << "the run was not refused";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(c.conversion);
        EXPECT_EQ(e.message(), c.message);
    } catch (const ParameterError& e) {
        EXPECT_FALSE(c.conversion);
        EXPECT_EQ(e.message(), c.message);
    }
    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(state.Nsent.load(), 17);
    EXPECT_EQ(state.Nres.load(), 4);
    EXPECT_TRUE(surface.writes().empty());
    EXPECT_EQ(surface.batches(), 0);
    EXPECT_TRUE(sleeper.requested.empty());
}

const std::u16string kNegativeN = u"Кол-во передаваемых блоков не может быть отрицательным";
const std::u16string kNegativeP = u"Параметр, определяющий ошибку, не может быть отрицательным";

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refused,
    ::testing::Values(
        RefusedCase{{u"-1", u"5", u"99", u"3"}, false, kNegativeN},
        RefusedCase{{u"-2147483648", u"5", u"99", u"3"}, false, kNegativeN},
        RefusedCase{{u"3000", u"5", u"-1", u"3"}, false, kNegativeP},
        RefusedCase{{u"3000", u"5", u"$FFFFFFF8", u"3"}, false, kNegativeP},
        RefusedCase{{u"30 00", u"5", u"99", u"3"}, true, u"'30 00' is not a valid integer value"},
        RefusedCase{{u"3000", u"5", u"99", u""}, true, u"'' is not a valid integer value"},
        RefusedCase{{u"3000", u"пять", u"99", u"3"}, true, u"'пять' is not a valid integer value"},
        RefusedCase{{u"3000", u"5", u"1e3", u"3"}, true, u"'1e3' is not a valid integer value"},
        // The fields are read in the order N, k, p, h.
        RefusedCase{{u"-5", u"5", u"x", u"3"}, false, kNegativeN},
        RefusedCase{{u"5", u"5", u"-1", u"y"}, false, kNegativeP}));

} // namespace
} // namespace ulvamir
