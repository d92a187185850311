// A run's stop, pause and demo delays (TransmitLoop, DemoPacer, WorkerThread), and the
// parameters a run accepts (RunParameters).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ConversionError.h"
#include "DemoPacer.h"
#include "FakeClock.h"
#include "InstantPacer.h"
#include "NullSurface.h"
#include "ParameterError.h"
#include "RecorderSurface.h"
#include "RunState.h"
#include "ScriptedPacer.h"
#include "SharedDisplay.h"
#include "TransmitLoop.h"
#include "WorkerThread.h"

namespace ulvamir {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;
using test::RecorderSurface;
using test::ScriptedPacer;
using Kind = RecorderSurface::Kind;

struct StopCase {
    std::int32_t p, h;
    int stopAfter; // steps completed when the stop request is seen
    std::int32_t nres, nsent;
};

class TransmitLoopStopAtStep : public ::testing::TestWithParam<StopCase> {};

// With p = 5 and h = 3 (N = 10) the first episode is: steps 1-3 normal (error found in
// step 1, the switch in step 3), steps 4-6 repetitions, step 7 the return.
TEST_P(TransmitLoopStopAtStep, CountsAnUnfinishedEpisodeExactlyWhenPendingIsNotZero) {
    const StopCase& c = GetParam();
    RunState state;
    state.NoDelay = true;
    RecorderSurface surface(state.repeaters);
    ScriptedPacer pacer;
    std::size_t writesAtStop = 0;
    surface.onBatchEnd = [&](int batches) {
        if (batches == c.stopAfter) {
            state.StopRequested = true;
            writesAtStop = surface.writes().size();
        }
    };
    TransmitLoop(state, surface, RunParameters::validate(10, 5, c.p, c.h), pacer, 1u);
    EXPECT_TRUE(state.Finished.load());
    EXPECT_EQ(state.Nres.load(), c.nres);
    EXPECT_EQ(state.Nsent.load(), c.nsent);
    EXPECT_EQ(state.Steps.load(), c.stopAfter);
    EXPECT_EQ(surface.writes().size(), writesAtStop); // nothing after the stop
}

INSTANTIATE_TEST_SUITE_P(Episodes, TransmitLoopStopAtStep,
                         ::testing::Values(StopCase{5, 3, 1, 1, 1}, // blocking, pending 1
                                           StopCase{5, 3, 3, 1, 3}, // just switched, pending 3
                                           StopCase{5, 3, 5, 1, 3}, // one repetition left
                                           StopCase{5, 3, 6, 0, 3}, // repetitions done, no return
                                           StopCase{5, 3, 7, 1, 3}, // returned: counted once
                                           StopCase{5, 1, 2, 0, 1}, // h = 1: switch, repetition
                                           StopCase{99999, 3, 5, 0, 5})); // no error at all

// A normal step has one delay at its end, the switch one before and one after "Запрос", a
// repetition one, the return step none. The batch is let go while the worker waits.
TEST(TransmitLoopPacing, DemoDelaysComeWhereTheStepsPause) {
    RunState state;
    RecorderSurface surface(state.repeaters);
    ScriptedPacer pacer;
    std::vector<std::size_t> writesAtDelay;
    bool delayedInBatch = false;
    pacer.onDelay = [&](int) {
        delayedInBatch = delayedInBatch || surface.inBatch();
        writesAtDelay.push_back(surface.writes().size());
    };
    TransmitLoop(state, surface, RunParameters::validate(10, 5, 5, 3), pacer, 1u);

    // Episodes at blocks 0-2, 3-5, 6-8 (see the stop table), block 9 clean.
    ASSERT_EQ(state.Nres.load(), 3);
    ASSERT_EQ(pacer.delays, 10 + 3 * (1 + 3));
    EXPECT_FALSE(delayedInBatch);

    // Delays 3 and 4 belong to the switch: before "Запрос" is shown, then before the status.
    const auto& w = surface.writes();
    EXPECT_EQ(w[writesAtDelay[2] - 1].text, u"Блокировка");
    EXPECT_EQ(w[writesAtDelay[3] - 1],
              (RecorderSurface::Write{Kind::Timeline, Station::B, 10, u"Запрос", {}, {}}));
    EXPECT_EQ(w[writesAtDelay[3]].kind, Kind::Status);
    EXPECT_EQ(w[writesAtDelay[3]].colour, kRed);
}

TEST(TransmitLoopPacing, NoDelayIsReadAtEveryDelay) {
    RunState state;
    RecorderSurface surface(state.repeaters);
    ScriptedPacer pacer;
    pacer.onDelay = [&](int count) {
        if (count == 3)
            state.NoDelay = true;
    };
    TransmitLoop(state, surface, RunParameters::validate(50, 5, 99, 3), pacer, 1u);
    EXPECT_EQ(pacer.delays, 3);
    EXPECT_EQ(state.Nsent.load(), 50);
}

// A delay lasts 6 - speed seconds from its start, with the speed of each moment.
TEST(DemoPacer, TheSliderActsOnTheDelayInProgress) {
    struct Case {
        const char* name;
        int speed; // at the start of the delay
        std::optional<FakeClock::Duration> moveAt;
        int movedTo;
        FakeClock::Duration lasts;
    };
    const Case cases[] = {
        {"speed 5", 5, std::nullopt, 0, 1000ms},
        {"speed 1", 1, std::nullopt, 0, 5000ms},
        {"1 -> 5 two seconds in ends it now", 1, 2000ms, 5, 2000ms},
        {"5 -> 1 stretches it to five seconds", 5, 500ms, 1, 5000ms},
        {"1 -> 3 two seconds in: three seconds", 1, 2000ms, 3, 3000ms},
        {"3 -> 4 a second in: two seconds", 3, 1000ms, 4, 2000ms},
        {"out of range is clamped", 9, std::nullopt, 0, 1000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        DemoPacer pacer(clock);
        pacer.setSpeed(c.speed);
        if (c.moveAt)
            clock.at(*c.moveAt, [&] { pacer.setSpeed(c.movedTo); });
        pacer.delay();
        EXPECT_EQ(clock.elapsed(), c.lasts);
    }
}

TEST(DemoPacer, InterruptEndsThisDelayAndEveryLaterOneUntilRearmed) {
    FakeClock clock;
    DemoPacer pacer(clock);
    pacer.setSpeed(1);
    clock.at(1300ms, [&] { pacer.interrupt(); });
    pacer.delay();
    EXPECT_EQ(clock.elapsed(), 1300ms);
    pacer.delay();
    EXPECT_EQ(clock.elapsed(), 1300ms);
    pacer.rearm();
    pacer.delay();
    EXPECT_EQ(clock.elapsed(), 6300ms);
}

// The run made without delays and stopped after the same number of steps.
struct Reference {
    RunState state;
    RecorderSurface surface{state.repeaters};
};

void runWithoutDelays(Reference& ref, const RunParameters& params, std::int64_t steps) {
    ref.state.NoDelay = true;
    ref.surface.onBatchEnd = [&](int batches) {
        if (batches == steps)
            ref.state.StopRequested = true;
    };
    InstantPacer pacer;
    TransmitLoop(ref.state, ref.surface, params, pacer, 5u);
}

// Stop at any moment of a demo step, at speed 1: the run ends at the very moment of the stop
// (no more time passes on the pacer's clock), and what it leaves is exactly what the same run
// without delays leaves after the same steps.
class TransmitLoopStopMidDelay : public ::testing::TestWithParam<int> {};

TEST_P(TransmitLoopStopMidDelay, EndsAtOnceAndLeavesWhatTheStepWouldHaveLeft) {
    const FakeClock::Duration stopAt{GetParam()};
    const RunParameters params = RunParameters::validate(1000, 5, 5, 3);
    RunState state;
    RecorderSurface surface(state.repeaters);
    FakeClock clock;
    DemoPacer pacer(clock);
    pacer.setSpeed(1);
    clock.at(stopAt, [&] { state.requestStop(pacer); });
    TransmitLoop(state, surface, params, pacer, 5u);

    EXPECT_EQ(clock.elapsed(), stopAt); // the stop's latency on the run's clock: none
    EXPECT_TRUE(state.Finished.load());

    Reference ref;
    runWithoutDelays(ref, params, state.Steps.load());
    EXPECT_EQ(state.Steps.load(), ref.state.Steps.load());
    EXPECT_EQ(state.Nsent.load(), ref.state.Nsent.load());
    EXPECT_EQ(state.Nres.load(), ref.state.Nres.load());
    EXPECT_EQ(surface.writes(), ref.surface.writes());
    for (Station s : {Station::A, Station::B})
        EXPECT_EQ(state.repeaters.rows(s), ref.state.repeaters.rows(s));
}

// p = 5, h = 3: step 1 (0-5 s) finds an error, step 2 (5-10 s) blocks, step 3 switches with
// delays 10-15 s (before "Запрос") and 15-20 s (before the status), then repetitions 20-25 s,
// 25-30 s, 30-35 s, the return step, and so on.
INSTANTIATE_TEST_SUITE_P(Moments, TransmitLoopStopMidDelay,
                         ::testing::Values(10, 2500, 7100, 12000, 17999, 15000, 22000, 33333));

// The same through the worker thread: the run is waiting in a demo delay (a clock whose time
// never moves, so only the stop can end it) when it is asked to stop, and it ends.
class StandingClock final : public PacerClock {
public:
    Time now() override { return Time(); }
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   Time) override {
        if (!waiting_) {
            waiting_ = true;
            entered.set_value();
        }
        wake.wait(lock);
    }
    std::promise<void> entered;

private:
    bool waiting_ = false;
};

TEST(WorkerThread, StopCutsADelayShort) {
    RunState state;
    NullSurface nothing;
    StandingClock clock;
    DemoPacer pacer(clock);
    WorkerThread worker(state, nothing, pacer);
    std::promise<void> ended;
    std::future<void> end = ended.get_future();
    worker.start(
        RunParameters::validate(1000, 5, 99, 3), [&] { ended.set_value(); }, 3u);
    clock.entered.get_future().wait(); // in the first step's delay
    worker.requestStop();
    ASSERT_EQ(end.wait_for(60s), std::future_status::ready);
    worker.join();
    EXPECT_EQ(state.Nsent.load(), 1);
    EXPECT_FALSE(worker.error());
}

// A surface that forwards to the window's shared display, batches included, and throws at a
// chosen timeline write, in the middle of a step.
class ThrowingSurface final : public DisplaySurface {
public:
    ThrowingSurface(SharedDisplay& display, int throwAt) : display_(display), throwAt_(throwAt) {}
    bool longBatches() const override { return display_.longBatches(); }
    void setTimelineCell(Station station, int row, std::u16string_view text) override {
        if (++cells_ == throwAt_)
            throw std::runtime_error("a fault in the step");
        display_.setTimelineCell(station, row, text);
    }
    void setInfo(Station station, std::u16string_view text) override {
        display_.setInfo(station, text);
    }

protected:
    void beginBatch() override { batch_.emplace(display_); }
    void endBatch() noexcept override { batch_.reset(); }
    void batchStepEnded() override { batch_->stepEnded(); }

private:
    SharedDisplay& display_;
    const int throwAt_;
    int cells_ = 0;
    std::optional<DisplaySurface::Batch> batch_;
};

// An exception in a step ends the run with no batch left open: the display publishes what
// the window then writes between runs at once, and the worker thread reports the error.
TEST(WorkerThread, AThrowingStepLeavesNoBatchOpenAndIsReported) {
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo: a batch a step" : "experiment: a batch for the run");
        RunState state;
        state.NoDelay = !demo;
        SharedDisplay display;
        ThrowingSurface surface(display, 13); // the first timeline cell of the fourth step
        InstantPacer pacer;
        WorkerThread worker(state, surface, pacer);
        std::promise<void> ended;
        worker.start(
            RunParameters::validate(100, 5, 99999, 3), [&] { ended.set_value(); }, 1u);
        ASSERT_EQ(ended.get_future().wait_for(5s), std::future_status::ready);
        worker.join();
        ASSERT_TRUE(worker.error());
        EXPECT_THROW(std::rethrow_exception(worker.error()), std::runtime_error);
        EXPECT_TRUE(state.Finished.load());
        EXPECT_EQ(state.Nsent.load(), 3);

        display.takeChanges();
        int notified = 0;
        display.setChangeNotifier([&] { ++notified; });
        display.setTimelineCell(Station::A, 0, u""); // as the window empties the timelines
        display.setInfo(Station::B, u"after the run");
        EXPECT_EQ(notified, 1);
        const SharedDisplay::Snapshot shown = display.takeChanges();
        EXPECT_EQ(shown.info[1], u"after the run");
        EXPECT_EQ(shown.timeline[0][0], u"");
    }
}

// The worker sets Paused itself at the end of its second step (as the window would between
// steps) and tells the test, which then either clears it, or asks for a stop first and then
// clears it, the way Stop does. Clearing is done both through setPaused and by a plain
// store to the flag.
enum class Clear { Resume, ResumeByStore, StopThenResume };

class TransmitLoopPause : public ::testing::TestWithParam<Clear> {};

TEST_P(TransmitLoopPause, PausedHoldsTheWorkerBeforeItsNextStepUntilCleared) {
    const Clear how = GetParam();
    const RunParameters params = RunParameters::validate(400, 5, 99, 3);
    RunState state;
    state.NoDelay = true;
    RecorderSurface surface(state.repeaters);
    ScriptedPacer pacer;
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
    std::thread worker([&] { TransmitLoop(state, surface, params, pacer, 7u); });
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return paused; });
    }
    if (how == Clear::StopThenResume)
        state.requestStop(pacer);
    else if (how == Clear::ResumeByStore)
        state.Paused = false;
    else
        state.setPaused(false);
    worker.join();

    if (how == Clear::StopThenResume) {
        EXPECT_EQ(state.Steps.load(), 2);
        EXPECT_EQ(surface.writes().size(), writesAtPause);
        EXPECT_TRUE(state.Finished.load());
        EXPECT_EQ(pacer.interrupts, 1);
        return;
    }
    // Resumed: the same run as one never paused.
    RunState plainState;
    plainState.NoDelay = true;
    RecorderSurface plain(plainState.repeaters);
    TransmitLoop(plainState, plain, params, pacer, 7u);
    EXPECT_EQ(state.Nsent.load(), 400);
    EXPECT_EQ(surface.writes(), plain.writes());
    EXPECT_EQ(state.Nres.load(), plainState.Nres.load());
}

INSTANTIATE_TEST_SUITE_P(Clearing, TransmitLoopPause,
                         ::testing::Values(Clear::Resume, Clear::ResumeByStore,
                                           Clear::StopThenResume));

// While paused, each granted step is carried out whole, without its demo delays, and the
// worker holds again before the next one: the writes are those of a run never paused, up to
// that step. p = 5, h = 3 brings errors, blocking and repetitions into the first steps.
TEST(TransmitLoopStep, EachGrantedStepAdvancesOneStepAndHolds) {
    constexpr std::int64_t kHeldAt = 2;
    constexpr int kGranted = 9;
    const RunParameters params = RunParameters::validate(400, 5, 5, 3);
    RunState state;
    state.NoDelay = false;
    RecorderSurface surface(state.repeaters);
    ScriptedPacer pacer;
    std::mutex mutex;
    std::condition_variable cv;
    bool paused = false;
    surface.onBatchEnd = [&](int) {
        std::lock_guard lock(mutex);
        if (!paused && state.Steps.load() == kHeldAt) {
            state.setPaused(true); // at the end of the step: the worker holds before the next
            paused = true;
        }
        cv.notify_all();
    };
    std::thread worker([&] { TransmitLoop(state, surface, params, pacer, 7u); });
    int delaysWhenHeld = 0;
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return paused; });
        delaysWhenHeld = pacer.delays;
    }
    for (int granted = 1; granted <= kGranted; ++granted) {
        state.grantStep();
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return state.Steps.load() >= kHeldAt + granted; });
    }
    state.requestStop(pacer);
    worker.join();

    EXPECT_EQ(state.Steps.load(), kHeldAt + kGranted);
    EXPECT_EQ(pacer.delays, delaysWhenHeld);
    RunState plainState;
    plainState.NoDelay = false;
    RecorderSurface plain(plainState.repeaters);
    ScriptedPacer plainPacer;
    TransmitLoop(plainState, plain, params, plainPacer, 7u);
    ASSERT_LT(surface.writes().size(), plain.writes().size());
    EXPECT_EQ(surface.writes(),
              std::vector<RecorderSurface::Write>(
                  plain.writes().begin(),
                  plain.writes().begin() + static_cast<std::ptrdiff_t>(surface.writes().size())));
    EXPECT_GT(plainState.Nres.load(), 0);
}

struct RefusedCase {
    RunInputs inputs;
    bool conversion; // ConversionError, else ParameterError
    std::u16string message;
};

class RunParametersRefused : public ::testing::TestWithParam<RefusedCase> {};

// The texts of the fields are converted and checked field by field, k first, then N, p, h.
TEST_P(RunParametersRefused, TheFirstFaultInTheOrderIsReported) {
    const RefusedCase& c = GetParam();
    try {
        RunParameters::parse(c.inputs);
        ADD_FAILURE() << "the parameters were accepted";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(c.conversion);
        EXPECT_EQ(e.message(), c.message);
    } catch (const ParameterError& e) {
        EXPECT_FALSE(c.conversion);
        EXPECT_EQ(e.message(), c.message);
    }
}

const std::u16string kShortK = u"Длина поля данных должна быть от 5 до 50 байт";
const std::u16string kNegativeN = u"Кол-во передаваемых блоков не может быть отрицательным";
const std::u16string kNegativeP = u"Параметр, определяющий ошибку, не может быть отрицательным";
const std::u16string kBadH = u"Емкость накопителя - повторителя должна быть от 1 до 10000000";

INSTANTIATE_TEST_SUITE_P(
    Inputs, RunParametersRefused,
    ::testing::Values(
        RefusedCase{{u"-1", u"5", u"99", u"3"}, false, kNegativeN},
        RefusedCase{{u"-2147483648", u"5", u"99", u"3"}, false, kNegativeN},
        RefusedCase{{u"3000", u"5", u"-1", u"3"}, false, kNegativeP},
        RefusedCase{{u"3000", u"5", u"$FFFFFFF8", u"3"}, false, kNegativeP},
        RefusedCase{{u"3000", u"5", u"99", u"0"}, false, kBadH},
        RefusedCase{{u"3000", u"5", u"99", u"-1"}, false, kBadH},
        RefusedCase{{u"3000", u"5", u"99", u"10000001"}, false, kBadH},
        RefusedCase{{u"30 00", u"5", u"99", u"3"}, true, u"'30 00' is not a valid integer value"},
        RefusedCase{{u"3000", u"5", u"99", u""}, true, u"'' is not a valid integer value"},
        RefusedCase{{u"3000", u"пять", u"99", u"3"}, true, u"'пять' is not a valid integer value"},
        RefusedCase{{u"3000", u"5", u"1e3", u"3"}, true, u"'1e3' is not a valid integer value"},
        // The fields are taken in the order k, N, p, h.
        RefusedCase{{u"x", u"4", u"x", u"x"}, false, kShortK},
        RefusedCase{{u"x", u"", u"-1", u"0"}, true, u"'' is not a valid integer value"},
        RefusedCase{{u"-5", u"5", u"x", u"3"}, false, kNegativeN},
        RefusedCase{{u"5", u"5", u"-1", u"y"}, false, kNegativeP},
        RefusedCase{{u"5", u"5", u"1 ", u"-"}, true, u"'1 ' is not a valid integer value"}));

} // namespace
} // namespace ulvamir
