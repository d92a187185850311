// The display store the window reads: coalesced state, new log lines, timer latch, threads.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "InstantPacer.h"
#include "RunState.h"
#include "SharedDisplay.h"
#include "TransmitLoop.h"

namespace ulvamir {
namespace {

using Lines = std::vector<std::u16string>;

TEST(SharedDisplay, TakeChangesGivesTheLatestStateAndNotifiesOncePerRefresh) {
    SharedDisplay display;
    int notified = 0;
    display.setChangeNotifier([&] { ++notified; });
    display.setTimelineCell(Station::A, 4, u"first");
    display.setTimelineCell(Station::A, 4, u"second");
    display.setTimelineCell(Station::B, 17, u"last row");
    display.setInfo(Station::B, u"BBBBB");
    display.setStatus(kRed, u"Режим переспроса");
    display.setProgressMax(10);
    display.setProgressPosition(3);
    display.setProgressPosition(4);
    EXPECT_EQ(notified, 1);

    SharedDisplay::Snapshot s = display.takeChanges();
    EXPECT_EQ(s.timeline[0][4], u"second");
    EXPECT_EQ(s.timeline[1][17], u"last row");
    EXPECT_EQ(s.timeline[0][5], u"");
    EXPECT_EQ(s.info[1], u"BBBBB");
    EXPECT_EQ(s.statusColour, kRed);
    EXPECT_EQ(s.statusText, u"Режим переспроса");
    EXPECT_EQ(s.progressMax, 10);
    EXPECT_EQ(s.progressPosition, 4);
    EXPECT_FALSE(s.timerEnabled);

    EXPECT_EQ(notified, 1);
    display.setProgressPosition(25); // a bar never goes past its maximum
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(display.takeChanges().progressPosition, 10);
    EXPECT_EQ(display.takeChanges().info[1], u"BBBBB"); // state stays after being taken
}

TEST(SharedDisplay, LogsDeliverNewLinesOnceAndKeepOnlyTheNewestCapacity) {
    SharedDisplay display(4);
    display.appendLog(Station::A, u"1");
    display.appendLog(Station::A, u"2");
    display.appendLog(Station::B, u"b");
    SharedDisplay::Snapshot s = display.takeChanges();
    EXPECT_FALSE(s.logs[0].cleared);
    EXPECT_EQ(s.logs[0].lines, (Lines{u"1", u"2"}));
    EXPECT_EQ(s.logs[1].lines, (Lines{u"b"}));

    display.appendLog(Station::A, u"3");
    s = display.takeChanges();
    EXPECT_FALSE(s.logs[0].cleared);
    EXPECT_EQ(s.logs[0].lines, (Lines{u"3"}));
    EXPECT_TRUE(s.logs[1].lines.empty());

    // Six more lines than the reader took: the older ones are gone, so the reader starts over.
    for (const char16_t* line : {u"4", u"5", u"6", u"7", u"8", u"9"})
        display.appendLog(Station::A, line);
    s = display.takeChanges();
    EXPECT_TRUE(s.logs[0].cleared);
    EXPECT_EQ(s.logs[0].lines, (Lines{u"6", u"7", u"8", u"9"}));

    display.clearLog(Station::A);
    display.appendLog(Station::A, u"x");
    s = display.takeChanges();
    EXPECT_TRUE(s.logs[0].cleared);
    EXPECT_EQ(s.logs[0].lines, (Lines{u"x"}));
    s = display.takeChanges();
    EXPECT_FALSE(s.logs[0].cleared);
    EXPECT_TRUE(s.logs[0].lines.empty());

    // A line longer than any before widens the log's slots; the lines not yet taken keep
    // their text.
    for (const char16_t* line : {u"c", u"a much longer line", u"dd"})
        display.appendLog(Station::B, line);
    s = display.takeChanges();
    EXPECT_EQ(s.logs[1].lines, (Lines{u"c", u"a much longer line", u"dd"}));
}

TEST(SharedDisplay, TimerEnableIsTakenOnce) {
    SharedDisplay display;
    display.enableTimer();
    EXPECT_TRUE(display.takeChanges().timerEnabled);
    EXPECT_FALSE(display.takeChanges().timerEnabled);
}

// Whether another thread can take the display's changes within a generous time: false
// when the display's mutex is left held.
bool freeForAReader(SharedDisplay& display) {
    auto taken = std::async(std::launch::async, [&] { display.takeChanges(); });
    return taken.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

// A batch is a scoped lock: it lets the mutex go when it ends, also through an exception,
// and the change notifier runs only after that, on the writing thread.
TEST(SharedDisplay, BatchLetsTheMutexGoAndNotifiesAfterwards) {
    SharedDisplay display;
    int notified = 0;
    bool freeWhenNotified = false;
    display.setChangeNotifier([&] {
        ++notified;
        freeWhenNotified = freeForAReader(display);
    });
    {
        DisplaySurface::Batch batch(display);
        display.setInfo(Station::A, u"aaaaa");
        display.setInfo(Station::B, u"BBBBB");
        EXPECT_EQ(notified, 0); // not while the batch holds the mutex
    }
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(freeWhenNotified);

    try {
        DisplaySurface::Batch batch(display);
        display.setTimelineCell(Station::A, 0, u"half a step");
        throw std::runtime_error("a fault in the step");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(freeForAReader(display));
    EXPECT_EQ(display.takeChanges().timeline[0][0], u"half a step");

    // Ended early (around a delay) and begun again: the mutex is free in between.
    DisplaySurface::Batch batch(display);
    display.setInfo(Station::A, u"bbbbb");
    batch.end();
    EXPECT_TRUE(freeForAReader(display));
    batch.begin();
    display.setInfo(Station::A, u"ccccc");
    batch.end();
    EXPECT_EQ(display.takeChanges().info[0], u"ccccc");
}

// A reader refreshing at any moment while a run writes: every log line arrives once and in
// order, and no refresh shows half a step (the newest data field always belongs to the
// last block counted by the progress bar).
TEST(SharedDisplay, ReaderDuringARunSeesWholeStepsAndEveryLogLine) {
    constexpr int N = 3000;
    SharedDisplay display;
    RunState state;
    state.NoDelay = true;
    InstantPacer pacer;
    std::atomic<bool> done{false};
    std::array<Lines, 2> shown;
    int torn = 0, snapshots = 0;
    std::thread reader([&] {
        auto take = [&] {
            SharedDisplay::Snapshot s = display.takeChanges();
            ++snapshots;
            for (int i = 0; i < 2; ++i) {
                if (s.logs[i].cleared)
                    shown[i].clear();
                shown[i].insert(shown[i].end(), s.logs[i].lines.begin(), s.logs[i].lines.end());
            }
            if (s.progressPosition > 0 &&
                s.info[0] !=
                    std::u16string(5, static_cast<char16_t>(u'a' + (s.progressPosition - 1) % 26)))
                ++torn;
            state.repeaters.row(Station::A, 0);
        };
        while (!done.load())
            take();
        take();
    });
    TransmitLoop(state, display, RunParameters::validate(N, 5, 99, 3), pacer, 99u);
    done = true;
    reader.join();

    EXPECT_GT(state.Nres.load(), 0);
    EXPECT_EQ(torn, 0) << "of " << snapshots;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(shown[i].size(), static_cast<std::size_t>(N));
        for (int n = 0; n < N; ++n)
            ASSERT_EQ(shown[i][n],
                      std::u16string(5, static_cast<char16_t>((i == 0 ? u'A' : u'a') + n % 26)));
    }
}

} // namespace
} // namespace ulvamir
