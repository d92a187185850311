// The display store the window reads: coalesced state, new log lines, repeater rows in sight,
// threads.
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

Lines linesOf(const LineBatch& batch) {
    Lines lines;
    for (std::size_t i = 0; i < batch.size(); ++i)
        lines.emplace_back(batch.line(i));
    return lines;
}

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
    // One snapshot serves every refresh, as in the window: each one replaces what the
    // previous one brought.
    SharedDisplay::Snapshot s;
    display.takeChanges(s);
    EXPECT_FALSE(s.logs[0].cleared);
    EXPECT_EQ(linesOf(s.logs[0].lines), (Lines{u"1", u"2"}));
    EXPECT_EQ(linesOf(s.logs[1].lines), (Lines{u"b"}));

    display.appendLog(Station::A, u"3");
    display.takeChanges(s);
    EXPECT_FALSE(s.logs[0].cleared);
    EXPECT_EQ(linesOf(s.logs[0].lines), (Lines{u"3"}));
    EXPECT_TRUE(s.logs[1].lines.empty());

    // Six more lines than the reader took: the older ones are gone, so the reader starts over.
    for (const char16_t* line : {u"4", u"5", u"6", u"7", u"8", u"9"})
        display.appendLog(Station::A, line);
    display.takeChanges(s);
    EXPECT_TRUE(s.logs[0].cleared);
    EXPECT_EQ(linesOf(s.logs[0].lines), (Lines{u"6", u"7", u"8", u"9"}));

    display.clearLog(Station::A);
    display.appendLog(Station::A, u"x");
    display.takeChanges(s);
    EXPECT_TRUE(s.logs[0].cleared);
    EXPECT_EQ(linesOf(s.logs[0].lines), (Lines{u"x"}));
    display.takeChanges(s);
    EXPECT_FALSE(s.logs[0].cleared);
    EXPECT_TRUE(s.logs[0].lines.empty());

    // A line longer than any before widens the log's slots; the lines not yet taken keep
    // their text.
    for (const char16_t* line : {u"c", u"a much longer line", u"dd"})
        display.appendLog(Station::B, line);
    display.takeChanges(s);
    EXPECT_EQ(linesOf(s.logs[1].lines), (Lines{u"c", u"a much longer line", u"dd"}));
}

// The writes of a batch reach a reader together when the batch ends, never one by one: a
// reader between them sees the state before the batch. A batch ended by an exception is
// ended all the same, so that later writes are published at once again.
// The reader gets the rows it has in sight, and only those: a range from a row, or the last
// rows of the repeater, at most kMaxRowsInSight of them, as of the last publication.
TEST(SharedDisplay, PublishesTheRepeaterRowsInSight) {
    constexpr std::int32_t kMax = SharedDisplay::kMaxRowsInSight;
    constexpr std::int32_t kEnd = SharedDisplay::kFollowEnd;
    struct Case {
        const char* name;
        std::int32_t rows, pushes, first, count;
        std::int32_t shownFirst, shownCount;
        char16_t firstLetter; // of the first row shown, 0 for an empty row
    } cases[] = {
        {"the last rows", 10, 5, kEnd, 3, 7, 3, u'c'},
        {"the top rows, empty", 10, 5, 0, 3, 0, 3, 0},
        {"across the first written row", 10, 5, 4, 4, 4, 4, 0},
        {"more rows than the repeater holds", 3, 5, kEnd, 8, 0, 3, u'c'},
        {"beyond the last row", 10, 5, 12, 3, 10, 0, 0},
        {"more than the most rows in sight", 1000, 600, kEnd, 5000, 1000 - kMax, kMax,
         static_cast<char16_t>(u'a' + (600 - kMax) % 26)},
        {"nothing in sight", 10, 5, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Repeaters repeaters;
        SharedDisplay display;
        display.setRepeaters(&repeaters);
        int asked = 0;
        display.setSightNotifier([&] { ++asked; });
        repeaters.reset(c.rows, 2);
        display.repeatersReset(c.rows);
        for (int i = 0; i < c.pushes; ++i) {
            const auto letter = static_cast<char16_t>(u'a' + i % 26);
            repeaters.push(letter, letter);
            display.repeatersPushed(u"", u"");
        }
        display.setRepeaterSight(Station::B, c.first, c.count);
        display.setRepeaterSight(Station::B, c.first, c.count); // the same sight asks once
        EXPECT_EQ(asked, c.first == 0 && c.count == 0 ? 0 : 1);
        // Nothing is published before the writer answers.
        EXPECT_EQ(display.takeChanges().repeaters[1].count, 0);
        display.serveReader();
        const SharedDisplay::RepeaterRows shown = display.takeChanges().repeaters[1];
        EXPECT_EQ(shown.rows, c.rows);
        EXPECT_EQ(shown.first, c.shownFirst);
        EXPECT_EQ(shown.count, c.shownCount);
        EXPECT_EQ(shown.fieldLength, 2);
        EXPECT_EQ(shown.version, repeaters.view(Station::B).version);
        if (c.shownCount > 0) {
            EXPECT_EQ(shown.letter(c.shownFirst), c.firstLetter);
            const std::int32_t last = c.shownFirst + c.shownCount - 1;
            EXPECT_EQ(shown.letter(last), repeaters.row(Station::B, last).empty()
                                              ? u'\0'
                                              : repeaters.row(Station::B, last).front());
        }
        EXPECT_EQ(shown.letter(c.shownFirst - 1), 0); // rows outside are not held
        EXPECT_EQ(shown.letter(c.shownFirst + c.shownCount), 0);
    }
}

// A repetition is marked until the next push or reset; the newest timeline group follows the
// last text written and is forgotten when a cell is emptied.
TEST(SharedDisplay, TellsTheNewestGroupAndWhetherTheRepeatersRepeat) {
    SharedDisplay display;
    EXPECT_EQ(display.takeChanges().newestGroup, -1);
    display.setTimelineCell(Station::A, 4, u"ФААaaKK");
    EXPECT_EQ(display.takeChanges().newestGroup, 1);
    display.setTimelineCell(Station::B, 15, u"Запрос");
    EXPECT_EQ(display.takeChanges().newestGroup, 5);
    display.setTimelineCell(Station::B, 17, u"");
    EXPECT_EQ(display.takeChanges().newestGroup, -1);

    const std::uint64_t resets = display.takeChanges().repeaterResets;
    display.repeatersRepeated(u"a", u"A");
    EXPECT_TRUE(display.takeChanges().repeating);
    display.repeatersPushed(u"b", u"B");
    EXPECT_FALSE(display.takeChanges().repeating);
    display.repeatersRepeated(u"a", u"A");
    display.repeatersReset(3);
    const SharedDisplay::Snapshot s = display.takeChanges();
    EXPECT_FALSE(s.repeating);
    EXPECT_EQ(s.repeaterResets, resets + 1);
}

TEST(SharedDisplay, AReaderSeesABatchWholeAndAnExceptionLeavesNoBatchOpen) {
    SharedDisplay display;
    int notified = 0;
    display.setChangeNotifier([&] { ++notified; });
    {
        DisplaySurface::Batch batch(display);
        display.setInfo(Station::A, u"aaaaa");
        display.setTimelineCell(Station::A, 0, u"ФААaaaaaKK");
        const SharedDisplay::Snapshot during = display.takeChanges();
        EXPECT_EQ(during.info[0], u"");
        EXPECT_EQ(during.timeline[0][0], u"");
        display.setInfo(Station::B, u"AAAAA");
        EXPECT_EQ(notified, 0);
    }
    EXPECT_EQ(notified, 1);
    SharedDisplay::Snapshot after = display.takeChanges();
    EXPECT_EQ(after.info[0], u"aaaaa");
    EXPECT_EQ(after.timeline[0][0], u"ФААaaaaaKK");
    EXPECT_EQ(after.info[1], u"AAAAA");

    try {
        DisplaySurface::Batch batch(display);
        display.setInfo(Station::A, u"bbbbb");
        EXPECT_EQ(display.takeChanges().info[0], u"aaaaa");
        throw std::runtime_error("a fault in the step");
    } catch (const std::runtime_error&) {
    }
    display.setInfo(Station::B, u"CCCCC"); // outside any batch: published at once
    after = display.takeChanges();
    EXPECT_EQ(after.info[0], u"bbbbb");
    EXPECT_EQ(after.info[1], u"CCCCC");

    // Ended early (around a delay) and begun again: what was written before is shown.
    DisplaySurface::Batch batch(display);
    display.setInfo(Station::A, u"ccccc");
    batch.end();
    EXPECT_EQ(display.takeChanges().info[0], u"ccccc");
    batch.begin();
    display.setInfo(Station::A, u"ddddd");
    EXPECT_EQ(display.takeChanges().info[0], u"ccccc");
    batch.end();
    EXPECT_EQ(display.takeChanges().info[0], u"ddddd");
}

// In a run-long batch the display is published only where a step ends: a reader sees the
// state after the last whole step, never a step begun.
TEST(SharedDisplay, ALongBatchIsPublishedOnlyAtTheEndOfAStep) {
    SharedDisplay display;
    DisplaySurface::Batch batch(display);
    bool published = false;
    for (int step = 1; step <= 100000 && !published; ++step) {
        const std::u16string text(5, static_cast<char16_t>(u'a' + step % 26));
        display.setInfo(Station::A, text);
        EXPECT_NE(display.takeChanges().info[0], text) << "step " << step << " shown unfinished";
        display.setInfo(Station::B, text);
        batch.stepEnded();
        const SharedDisplay::Snapshot shown = display.takeChanges();
        EXPECT_EQ(shown.info[0] == text, shown.info[1] == text) << "step " << step;
        published = shown.info[0] == text;
    }
    EXPECT_TRUE(published) << "a long batch never published a step";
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
        SharedDisplay::Snapshot s; // reused, as the window reuses its own
        auto take = [&] {
            display.takeChanges(s);
            ++snapshots;
            for (int i = 0; i < 2; ++i) {
                if (s.logs[i].cleared)
                    shown[i].clear();
                const Lines lines = linesOf(s.logs[i].lines);
                shown[i].insert(shown[i].end(), lines.begin(), lines.end());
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
