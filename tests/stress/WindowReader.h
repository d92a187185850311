// What the window's thread does with the shared display during a run, with checks on what it sees.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "Repeaters.h"
#include "SharedDisplay.h"

namespace ulvamir::stress {

// Takes the display's changes the way the window's refresh does, reads repeater rows the way
// its grids paint them, and records every inconsistency it notices: a log line out of order,
// a cell that no step could have written, a status text in the wrong colour, a progress bar
// that runs backwards or ahead of the worker's counter.
class WindowReader {
public:
    // Installs the display's change notifier; construct it before the worker starts. The
    // repeaters are the run's (RunState::repeaters).
    WindowReader(SharedDisplay& display, const Repeaters& repeaters, int k);
    ~WindowReader();
    WindowReader(const WindowReader&) = delete;
    WindowReader& operator=(const WindowReader&) = delete;

    // Waits for the display's change notice, as the window waits for its queued refresh, but
    // at most a millisecond: a stopped run ends without a last change.
    void waitForChange();

    // One refresh: takes the changes, checks them and reads a few rows of each repeater.
    void refresh();
    // Checks the progress of the last refresh against Nsent read after it.
    void checkProgressAgainst(std::int32_t nsent);

    const SharedDisplay::Snapshot& last() const { return last_; }
    // Log lines seen for a station, and whether any were dropped by the capacity.
    std::uint64_t logLines(Station station) const;
    bool logDropped(Station station) const;
    // The lines kept for a station's log, as a view with the display's capacity shows them.
    const std::deque<std::u16string>& logView(Station station) const;

    const std::vector<std::string>& faults() const { return faults_; }

private:
    struct LogTrack {
        std::uint64_t lines = 0;
        bool dropped = false;
        int nextLetter = -1; // index in the partner's alphabet of the next line, -1: unknown
        std::deque<std::u16string> view;
    };

    void fault(std::string what);
    void takeLog(Station station, const SharedDisplay::LogDelta& delta);
    void checkDataField(std::u16string_view text, char16_t firstLetter, const char* where);
    void checkTimeline();
    void checkStatus();
    void readRepeaters();

    SharedDisplay& display_;
    const Repeaters& repeaters_;
    const int k_;
    SharedDisplay::Snapshot last_;
    std::int32_t lastProgress_ = 0;
    std::uint64_t refreshes_ = 0;
    LogTrack logs_[2];
    std::vector<std::string> faults_;
    std::mutex changeMutex_;
    std::condition_variable changeSignal_;
    bool changed_ = false;
};

} // namespace ulvamir::stress
