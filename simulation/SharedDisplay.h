// The display surface shared by the worker (writer) and the window's thread (reader).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DisplaySurface.h"

namespace ulvamir {

// Holds the latest state of every display element. Writers (the worker, and the window
// itself while no run is going on) change it under a mutex held only for the one change;
// the reader takes a consistent copy of the small elements and the log lines it has not
// seen yet. Writes thus coalesce: whatever the reader shows is the state after a prefix
// of the writes, in the order they were made, and the writer never waits for the reader
// to show anything. The storage-repeaters are not kept here: they belong to the run
// (RunState::repeaters), and their changes only schedule a refresh.
class SharedDisplay final : public DisplaySurface {
public:
    static constexpr std::size_t kDefaultLogCapacity = 10000;

    explicit SharedDisplay(std::size_t logCapacity = kDefaultLogCapacity);

    // Called on the writing thread by the first change after the reader took the changes;
    // it must only schedule a refresh (for example post a queued call). Set it before any
    // writer runs.
    void setChangeNotifier(std::function<void()> notify);

    // DisplaySurface.
    void setTimelineCell(Station station, int row, std::u16string_view text) override;
    void repeatersReset(std::int32_t rows) override;
    void repeatersPushed(std::u16string_view a, std::u16string_view b) override;
    void repeatersRepeated(std::u16string_view a, std::u16string_view b) override;
    void setInfo(Station station, std::u16string_view text) override;
    void appendLog(Station station, std::u16string_view line) override;
    void clearLog(Station station) override;
    void setStatus(Rgb colour, std::u16string_view text) override;
    void setProgressMax(std::int32_t maximum) override;
    void setProgressPosition(std::int32_t position) override;
    void enableTimer() override;

    std::size_t logCapacity() const { return logCapacity_; }

    // What the reader takes at each refresh.
    struct LogDelta {
        bool cleared = false;              // drop every line shown so far, then append
        std::vector<std::u16string> lines; // new lines, oldest first (at most the capacity)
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
    // Copies the state and the new log lines, consumes a pending timer enable, and rearms
    // the change notifier.
    Snapshot takeChanges();

protected:
    // A batch holds the mutex from beginBatch to endBatch, so the writes of one worker step
    // cost one lock and the reader never sees half a step. The change notifier is called
    // after the mutex is let go.
    void beginBatch() override;
    void endBatch() noexcept override;

private:
    struct Log {
        std::vector<std::u16string> ring; // the newest lines, at most the capacity
        std::uint64_t total = 0;          // lines appended since the last clear
        std::uint64_t taken = 0;          // lines the reader has taken
        bool cleared = false;
    };

    // Marks a change; returns true when the notifier must be called (outside the lock).
    bool changedLocked();
    // Calls the notifier if needed, or leaves that to the end of the batch the calling
    // thread holds.
    void notify(bool needed);
    // A change to nothing kept here (the repeaters): only schedules a refresh.
    void markChanged();

    class Guard;

    mutable std::mutex mutex_;
    std::function<void()> notify_;
    bool notified_ = false;
    bool notifyAtBatchEnd_ = false;
    const std::size_t logCapacity_;

    std::array<std::array<std::u16string, kTimelineRows>, 2> timeline_;
    std::array<std::u16string, 2> info_;
    Rgb statusColour_ = kLime;
    std::u16string statusText_ = u"Нормальный режим";
    std::int32_t progressMax_ = 100;
    std::int32_t progressPosition_ = 0;
    std::array<Log, 2> logs_;
    bool timerEnabled_ = false;
};

} // namespace ulvamir
