// The display surface shared by the worker (writer) and the window's thread (reader).
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "DisplaySurface.h"
#include "LineBatch.h"
#include "LogRing.h"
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
// a copy. The storage-repeaters are not kept here: they belong to the run
// (RunState::repeaters), and their changes only schedule a refresh.
//
// There is one writer at a time: the worker during a run, the window's thread between runs
// (the worker's start and end order the two).
class SharedDisplay final : public DisplaySurface {
public:
    static constexpr std::size_t kDefaultLogCapacity = 10000;
    // How far a long batch's published state may fall behind the writer.
    static constexpr std::chrono::microseconds kPublishInterval{1000};

    explicit SharedDisplay(std::size_t logCapacity = kDefaultLogCapacity);

    // Called on the writing thread after the first publication after the reader took the
    // changes, outside the mutex; it must only schedule a refresh (for example post a queued
    // call). Set it before any writer runs.
    void setChangeNotifier(std::function<void()> notify);

    bool longBatches() const override { return true; }

    // DisplaySurface. The writes the engine makes at every step are defined here so that a
    // caller that knows this type calls them directly.
    void setTimelineCell(Station station, int row, std::u16string_view text) override {
        if (row < 0 || row >= kTimelineRows)
            return;
        work_.timeline[stationIndex(station)][row].assign(text);
        written();
    }
    void repeatersReset(std::int32_t) override { written(); }
    void repeatersPushed(std::u16string_view, std::u16string_view) override { written(); }
    void repeatersRepeated(std::u16string_view, std::u16string_view) override { written(); }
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
    void enableTimer() override;

    std::size_t logCapacity() const { return logCapacity_; }

    // What the reader takes at each refresh.
    struct LogDelta {
        bool cleared = false; // drop every line shown so far, then append
        LineBatch lines;      // new lines, oldest first (at most the capacity)
    };
    struct Snapshot {
        std::array<std::array<std::u16string, kTimelineRows>, 2> timeline;
        std::array<std::u16string, 2> info;
        Rgb statusColour = kLime;
        std::u16string statusText;
        std::int32_t progressMax = 100;
        std::int32_t progressPosition = 0;
        std::array<LogDelta, 2> logs;
        bool timerEnabled = false; // an enable not yet taken
    };
    // Copies the shown state and the new log lines into into, consumes a pending timer
    // enable, and rearms the change notifier. A reader that passes the same snapshot at every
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
        std::array<std::array<ShortText, kTimelineRows>, 2> timeline;
        std::array<ShortText, 2> info;
        Rgb statusColour = kLime;
        ShortText statusText{u"Нормальный режим"};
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

    void written() {
        if (!inBatch_)
            publish(true);
    }
    // Copies the writer's state into the shown one and calls the notifier if due. With wait
    // clear it gives up (returning false) when the reader holds the mutex.
    bool publish(bool wait);
    void publishIfDue();

    const std::size_t logCapacity_;

    // The writer's side.
    Frame work_;
    std::array<LogRing, 2> workLogs_;
    std::array<bool, 2> clearedSincePublish_{false, false};
    bool timerSincePublish_ = false;
    bool inBatch_ = false;
    int stepsSinceClock_ = 0;
    std::chrono::steady_clock::time_point lastPublish_;

    // The shown side, under mutex_.
    mutable std::mutex mutex_;
    std::function<void()> notify_;
    bool notified_ = false;
    Frame shown_;
    std::array<ShownLog, 2> shownLogs_;
    bool timerEnabled_ = false;
};

} // namespace ulvamir
