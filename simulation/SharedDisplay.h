// The display surface shared by the worker (writer) and the window's thread (reader).
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "DisplaySurface.h"
#include "DisplayWords.h"
#include "LineBatch.h"
#include "LogRing.h"
#include "Repeaters.h"
#include "ShortText.h"

namespace ulvamir {

// Holds the latest state of every display element twice: the writer's copy, which only the
// writing thread touches and which therefore needs no lock, and the shown copy, which the
// reader takes under a mutex. Publishing copies the writer's state into the shown one: a
// write outside a batch is published at once; the writes of a batch are published when it
// ends, and during a long batch (an experiment run holds one for the whole run) at a step's
// end about every millisecond, with a try-lock, so the worker never waits for the reader.
// Whatever the reader shows is thus the state after a prefix of the writes, never half a
// step, at most about a millisecond behind the writer; the reader holds the mutex only for
// a copy. The storage-repeaters belong to the run (RunState::repeaters); of them the reader
// gets only the rows it has in sight: it posts its visible range (setRepeaterSight), and the
// writer copies those rows, at most kMaxRowsInSight per station, into what it publishes. So
// the reader never reads the run's state, and one publication costs at most that many rows.
// A writer that waits (paused, or in a demo delay) is woken to answer a new range
// (serveReader, through the sight notifier).
//
// There is one writer at a time: the worker during a run, the window's thread between runs
// (the worker's start and end order the two).
class SharedDisplay final : public DisplaySurface {
public:
    static constexpr std::size_t kDefaultLogCapacity = 10000;
    // How far a long batch's published state may fall behind the writer.
    static constexpr std::chrono::microseconds kPublishInterval{1000};
    // The most repeater rows of a station published at once (a grid shows far fewer).
    static constexpr std::int32_t kMaxRowsInSight = 128;
    // A sight whose first row is kFollowEnd asks for the last rows, whatever their count.
    static constexpr std::int32_t kFollowEnd = -1;

    explicit SharedDisplay(std::size_t logCapacity = kDefaultLogCapacity);

    // Called on the writing thread after the first publication after the reader took the
    // changes, outside the mutex; it must only schedule a refresh (for example post a queued
    // call). Set it before any writer runs.
    void setChangeNotifier(std::function<void()> notify);

    // The repeaters whose rows in sight are published (the run's; none: no rows). The writer
    // reads them; set it before any writer runs.
    void setRepeaters(const Repeaters* repeaters) { repeaters_ = repeaters; }
    // Reader: the rows of a station's repeater in sight, first .. first + count - 1 (count
    // at most kMaxRowsInSight), or the last count rows with first = kFollowEnd. The writer
    // publishes them from its next publication on; the sight notifier is called at once, on
    // this thread, so that a writer that is waiting can be woken (serveReader).
    void setRepeaterSight(Station station, std::int32_t first, std::int32_t count);
    // Called on the reader's thread by setRepeaterSight. Set it before any writer runs.
    void setSightNotifier(std::function<void()> notify) { sightNotify_ = std::move(notify); }
    // Writer: publishes now if the reader asked for rows since the last publication.
    void serveReader() override;

    bool longBatches() const override { return true; }

    // DisplaySurface. The writes the engine makes at every step are defined here so that a
    // caller that knows this type calls them directly.
    void setTimelineCell(Station station, int row, std::u16string_view text) override {
        if (row < 0 || row >= kTimelineRows)
            return;
        work_.timeline[stationIndex(station)][row].assign(text);
        // The group the newest text went into; emptying a cell (between runs) forgets it.
        work_.newestGroup = text.empty() ? -1 : row / kTimelineGroupRows;
        written();
    }
    void repeatersReset(std::int32_t) override {
        ++work_.repeaterResets;
        work_.repeating = false;
        written();
    }
    void repeatersPushed(std::u16string_view, std::u16string_view) override {
        work_.repeating = false;
        written();
    }
    void repeatersRepeated(std::u16string_view, std::u16string_view) override {
        work_.repeating = true;
        written();
    }
    void setInfo(Station station, std::u16string_view text) override {
        work_.info[stationIndex(station)].assign(text);
        written();
    }
    void appendLog(Station station, std::u16string_view line) override {
        workLogs_[stationIndex(station)].append(line);
        written();
    }
    void clearLog(Station station) override;
    void setStatus(Rgb colour, std::u16string_view text) override {
        work_.statusColour = colour;
        work_.statusText.assign(text);
        written();
    }
    void setProgressMax(std::int32_t maximum) override;
    void setProgressPosition(std::int32_t position) override {
        work_.progressPosition = position < 0 ? 0 : std::min(position, work_.progressMax);
        written();
    }

    std::size_t logCapacity() const { return logCapacity_; }

    // What the reader takes at each refresh.
    struct LogDelta {
        bool cleared = false; // drop every line shown so far, then append
        LineBatch lines;      // new lines, oldest first (at most the capacity)
    };
    // The rows in sight of one station's repeater, as of one whole step.
    struct RepeaterRows {
        std::int32_t rows = 1;        // the repeater's row count
        std::uint64_t version = 0;    // moves on with every change of the repeaters
        std::int32_t first = 0;       // the first row held here
        std::int32_t count = 0;       // rows held here, from first
        std::int32_t fieldLength = 1; // letters of a data field
        std::array<char16_t, kMaxRowsInSight> letters{}; // one per row held, 0 for empty

        // The letter of row r: 0 when r was never written or is not held here.
        char16_t letter(std::int32_t r) const {
            const std::int64_t i = std::int64_t{r} - first;
            return i >= 0 && i < count ? letters[static_cast<std::size_t>(i)] : 0;
        }
        bool holds(std::int32_t r) const { return r >= first && r - first < count; }
    };
    struct Snapshot {
        std::array<RepeaterRows, 2> repeaters;
        // The timeline group (3 rows) written last, or -1; the repeaters' last change was a
        // repetition (its entry is the last row); how many times the repeaters were reset.
        int newestGroup = -1;
        bool repeating = false;
        std::uint64_t repeaterResets = 0;
        std::array<std::array<std::u16string, kTimelineRows>, 2> timeline;
        std::array<std::u16string, 2> info;
        Rgb statusColour = kLime;
        std::u16string statusText;
        std::int32_t progressMax = 100;
        std::int32_t progressPosition = 0;
        std::array<LogDelta, 2> logs;
    };
    // Copies the shown state and the new log lines into into, and rearms the change
    // notifier. A reader that passes the same snapshot at every
    // refresh reuses its storage: a saturated log brings a whole capacity of lines each time,
    // and fresh memory for them would cost a page fault per page.
    void takeChanges(Snapshot& into);
    Snapshot takeChanges() {
        Snapshot s;
        takeChanges(s);
        return s;
    }

protected:
    void beginBatch() override { inBatch_ = true; }
    void endBatch() noexcept override;
    void batchStepEnded() override {
        if (++stepsSinceClock_ < kStepsPerClockRead)
            return;
        stepsSinceClock_ = 0;
        publishIfDue();
    }

private:
    // The small elements, as written (work_) and as shown (shown_).
    struct Frame {
        std::array<RepeaterRows, 2> repeaters;
        int newestGroup = -1;
        bool repeating = false;
        std::uint64_t repeaterResets = 0;
        std::array<std::array<ShortText, kTimelineRows>, 2> timeline;
        std::array<ShortText, 2> info;
        Rgb statusColour = kLime;
        ShortText statusText{DisplayWords::kNormalMode};
        std::int32_t progressMax = 100;
        std::int32_t progressPosition = 0;
    };
    struct ShownLog {
        explicit ShownLog(std::size_t capacity) : ring(capacity) {}
        LogRing ring;
        std::uint64_t taken = 0; // lines the reader has taken
        bool cleared = false;
    };

    // Steps of a long batch between two looks at the clock.
    static constexpr int kStepsPerClockRead = 256;
    // Rows of a timeline group: transmitter, receiver, a blank row.
    static constexpr int kTimelineGroupRows = 3;

    void written() {
        if (!inBatch_)
            publish(true);
    }
    // Copies the writer's state into the shown one and calls the notifier if due. With wait
    // clear it gives up (returning false) when the reader holds the mutex.
    bool publish(bool wait);
    void publishIfDue();
    // Copies the rows in sight of both repeaters into the writer's frame.
    void copyRowsInSight();

    const std::size_t logCapacity_;

    // The writer's side.
    Frame work_;
    std::array<LogRing, 2> workLogs_;
    std::array<bool, 2> clearedSincePublish_{false, false};
    bool inBatch_ = false;
    const Repeaters* repeaters_ = nullptr;
    Repeaters::Rows rowsRead_; // the writer's storage for copying the rows in sight
    int stepsSinceClock_ = 0;
    std::chrono::steady_clock::time_point lastPublish_;

    // The shown side, under mutex_.
    mutable std::mutex mutex_;
    std::function<void()> notify_;
    bool notified_ = false;
    Frame shown_;
    std::array<ShownLog, 2> shownLogs_;

    // The reader's sight, per station: first row (or kFollowEnd) and count, packed.
    std::array<std::atomic<std::uint64_t>, 2> sight_{};
    std::atomic<bool> sightPending_{false};
    std::function<void()> sightNotify_;
};

} // namespace ulvamir
