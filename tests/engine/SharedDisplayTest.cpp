// The display store the window reads: coalesced state, new log lines, timer latch, threads.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RunState.h"
#include "SharedDisplay.h"
#include "Sleeper.h"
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
}

TEST(SharedDisplay, TimerEnableIsTakenOnce) {
    SharedDisplay display;
    display.enableTimer();
    EXPECT_TRUE(display.takeChanges().timerEnabled);
    EXPECT_FALSE(display.takeChanges().timerEnabled);
}

TEST(SharedDisplay, RepeaterRowsAndVersions) {
    SharedDisplay display;
    display.setSaverRowCount(Station::A, 3);
    display.saverPush(Station::A, u"aaaaa");
    display.saverPush(Station::A, u"bbbbb");
    const SharedDisplay::Snapshot before = display.takeChanges();
    EXPECT_EQ(before.saverRows[0], 3);
    EXPECT_EQ(display.saverCell(Station::A, 0), u"");
    EXPECT_EQ(display.saverCell(Station::A, 1), u"aaaaa");
    EXPECT_EQ(display.saverCell(Station::A, 2), u"bbbbb");

    EXPECT_EQ(display.saverPop(Station::A), u"");
    display.setSaverCell(Station::A, 2, u"ccccc");
    const SharedDisplay::Snapshot after = display.takeChanges();
    EXPECT_NE(after.saverVersion[0], before.saverVersion[0]);
    EXPECT_EQ(after.saverVersion[1], before.saverVersion[1]);
    EXPECT_EQ(display.saverCell(Station::A, 0), u"aaaaa");
    EXPECT_EQ(display.saverCell(Station::A, 1), u"bbbbb");
    EXPECT_EQ(display.saverCell(Station::A, 2), u"ccccc");

    display.setSaverRowCount(Station::B, -4);
    EXPECT_EQ(display.takeChanges().saverRows[1], 1);
}

// The display's one-lock repetition against the plain pop, pop, re-store, re-store.
TEST(SharedDisplay, RepeatEqualsPopsAndReStores) {
    for (std::int32_t rows : {1, 2, 3, 6}) {
        SharedDisplay fast, plain;
        for (SharedDisplay* d : {&fast, &plain}) {
            d->setSaverRowCount(Station::A, rows);
            d->setSaverRowCount(Station::B, rows);
        }
        std::mt19937 random(static_cast<unsigned>(rows));
        for (int op = 0; op < 200; ++op) {
            if (random() % 2 == 0) {
                const std::u16string a(1 + op % 4, u'a'), b(2 + op % 3, u'B');
                for (SharedDisplay* d : {&fast, &plain}) {
                    d->saverPush(Station::A, a);
                    d->saverPush(Station::B, b);
                }
            } else {
                // Mostly the last row, as the run does; sometimes another one.
                const auto row =
                    static_cast<std::int32_t>(random() % 4 == 0 ? random() % rows : rows - 1);
                std::u16string fastA = u"x", fastB, plainA, plainB = u"yy";
                fast.saverRepeat(row, fastA, fastB);
                plain.DisplaySurface::saverRepeat(row, plainA, plainB);
                ASSERT_EQ(fastA, plainA);
                ASSERT_EQ(fastB, plainB);
            }
            for (Station s : {Station::A, Station::B})
                for (std::int32_t row = 0; row < rows; ++row)
                    ASSERT_EQ(fast.saverCell(s, row), plain.saverCell(s, row)) << op;
        }
    }
}

class NoSleep final : public Sleeper {
public:
    void sleepSeconds(int) override {}
};

// A reader refreshing at any moment while a run writes: every log line arrives once and in
// order, and no refresh shows half a step (the newest data field always belongs to the
// last block counted by the progress bar).
TEST(SharedDisplay, ReaderDuringARunSeesWholeStepsAndEveryLogLine) {
    constexpr int N = 3000;
    SharedDisplay display;
    RunState state;
    state.NoDelay = true;
    NoSleep sleeper;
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
            display.saverCell(Station::A, 0);
        };
        while (!done.load())
            take();
        take();
    });
    TransmitLoop(state, display, RunInputs{u"3000", u"5", u"99", u"3"}, sleeper, 99u);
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
