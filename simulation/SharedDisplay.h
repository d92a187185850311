// The display surface shared by the worker (writer) and the window's thread (reader).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DisplaySurface.h"
#include "StorageRepeater.h"

namespace ulvamir {

// Holds the latest state of every display element. Writers (the worker, and the window
// itself while no run is going on) change it under a mutex held only for the one change;
// the reader takes a consistent copy of the small elements and the log lines it has not
// seen yet. Writes thus coalesce: whatever the reader shows is the state after a prefix
// of the writes, in the order they were made, and the writer never waits for the reader
// to show anything. The repeaters can have millions of rows, so they are not copied: the
// reader's view asks for the rows it paints.
class SharedDisplay final : public DisplaySurface {
public:
    static constexpr std::size_t kDefaultLogCapacity = 10000;

    explicit SharedDisplay(std::size_t logCapacity = kDefaultLogCapacity);

    // Called on the writing thread by the first change after the reader took the changes;
    // it must only schedule a refresh (for example post a queued call). Set it before any
    // writer runs.
    void setChangeNotifier(std::function<void()> notify);

    // DisplaySurface. A batch holds the mutex from beginBatch to endBatch, so the writes of
    // one worker step cost one lock and the reader never sees half a step.
    void beginBatch() override;
    void endBatch() override;
    void setTimelineCell(Station station, int row, std::u16string_view text) override;
    void setSaverRowCount(Station station, std::int32_t rows) override;
    void saverPush(Station station, std::u16string_view text) override;
    std::u16string saverPop(Station station) override;
    void setSaverCell(Station station, std::int32_t row, std::u16string_view text) override;
    std::u16string saverCell(Station station, std::int32_t row) const override;
    void saverRepeat(std::int32_t row, std::u16string& poppedA, std::u16string& poppedB) override;
    void setInfo(Station station, std::u16string_view text) override;
    void appendLog(Station station, std::u16string_view line) override;
    void clearLog(Station station) override;
    void setStatus(Rgb colour, std::u16string_view text) override;
    void setProgressMax(std::int32_t maximum) override;
    std::int32_t progressPosition() const override;
    void setProgressPosition(std::int32_t position) override;
    int trackBarPosition() const override;
    void enableTimer() override;

    // The window's slider; read by the worker at every delay.
    void setTrackBarPosition(int position);

    std::int32_t saverRowCount(Station station) const;
    // Slots the repeater actually stores (memory checks).
    std::size_t saverStoredSlots(Station station) const;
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
        std::array<std::int32_t, 2> saverRows{1, 1};
        std::array<std::uint64_t, 2> saverVersion{0, 0}; // changes whenever a repeater does
        bool timerEnabled = false;                       // an enable not yet taken
    };
    // Copies the state and the new log lines, consumes a pending timer enable, and rearms
    // the change notifier.
    Snapshot takeChanges();

private:
    struct Log {
        std::vector<std::u16string> ring; // the newest lines, at most the capacity
        std::uint64_t total = 0;          // lines appended since the last clear
        std::uint64_t taken = 0;          // lines the reader has taken
        bool cleared = false;
    };

    // Marks a change; returns true when the notifier must be called (outside the lock).
    bool changedLocked();
    void notify(bool needed) const;

    class Guard;

    mutable std::mutex mutex_;
    std::function<void()> notify_;
    bool notified_ = false;
    const std::size_t logCapacity_;

    std::array<std::array<std::u16string, kTimelineRows>, 2> timeline_;
    std::array<std::u16string, 2> info_;
    Rgb statusColour_ = kLime;
    std::u16string statusText_ = u"Нормальный режим";
    std::int32_t progressMax_ = 100;
    std::int32_t progressPosition_ = 0;
    std::array<Log, 2> logs_;
    std::array<StorageRepeater, 2> savers_{StorageRepeater(5), StorageRepeater(5)};
    std::array<std::uint64_t, 2> saverVersion_{0, 0};
    bool timerEnabled_ = false;
    std::atomic<int> trackBar_{5};
};

} // namespace ulvamir
