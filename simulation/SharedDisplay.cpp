// The display surface shared by the worker (writer) and the window's thread (reader).
#include "SharedDisplay.h"

#include <algorithm>

namespace ulvamir {

SharedDisplay::SharedDisplay(std::size_t logCapacity)
    : logCapacity_(std::max<std::size_t>(logCapacity, 1)), workLogs_{LogRing(logCapacity_),
                                                                     LogRing(logCapacity_)},
      shownLogs_{ShownLog(logCapacity_), ShownLog(logCapacity_)} {}

void SharedDisplay::setChangeNotifier(std::function<void()> notify) {
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
    notified_ = false;
}

void SharedDisplay::clearLog(Station station) {
    workLogs_[stationIndex(station)].clear();
    clearedSincePublish_[stationIndex(station)] = true;
    written();
}

void SharedDisplay::setProgressMax(std::int32_t maximum) {
    work_.progressMax = std::max<std::int32_t>(maximum, 0);
    work_.progressPosition = std::min(work_.progressPosition, work_.progressMax);
    written();
}

void SharedDisplay::enableTimer() {
    timerSincePublish_ = true;
    written();
}

void SharedDisplay::endBatch() noexcept {
    inBatch_ = false;
    try {
        publish(true);
    } catch (...) {
        // Out of memory for the shown log: the next publication carries the state.
    }
}

void SharedDisplay::publishIfDue() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPublish_ >= kPublishInterval)
        publish(false);
}

bool SharedDisplay::publish(bool wait) {
    // A shown log that must grow wider gets its new storage here, before the lock: making it
    // touches a whole capacity of fresh memory, which the reader must not wait for. (Only
    // this thread changes the shown logs' stride.)
    std::array<std::vector<char16_t>, 2> wider;
    for (int s = 0; s < 2; ++s)
        if (workLogs_[s].stride() > shownLogs_[s].ring.stride())
            wider[s] = shownLogs_[s].ring.storageFor(workLogs_[s].stride());
    std::unique_lock lock(mutex_, std::defer_lock);
    if (wait)
        lock.lock();
    else if (!lock.try_lock())
        return false; // the reader is copying: the next step's end tries again
    shown_ = work_;
    for (int s = 0; s < 2; ++s) {
        ShownLog& shown = shownLogs_[s];
        if (!wider[s].empty())
            shown.ring.widen(workLogs_[s].stride(), std::move(wider[s]));
        std::uint64_t first = shown.ring.total();
        if (clearedSincePublish_[s]) {
            shown.ring.clear();
            shown.taken = 0;
            shown.cleared = true;
            first = 0;
        }
        shown.ring.copyFrom(workLogs_[s], first);
    }
    clearedSincePublish_ = {false, false};
    timerEnabled_ = timerEnabled_ || timerSincePublish_;
    timerSincePublish_ = false;
    const bool needed = !notified_ && notify_;
    notified_ = true;
    lock.unlock();
    lastPublish_ = std::chrono::steady_clock::now();
    if (needed)
        notify_();
    return true;
}

void SharedDisplay::takeChanges(Snapshot& s) {
    // Everything is copied under the mutex in the form it is kept in, into the caller's
    // storage: the strings and line buffers of the previous refresh are rewritten in place.
    std::lock_guard lock(mutex_);
    for (int i = 0; i < 2; ++i) {
        for (int row = 0; row < kTimelineRows; ++row)
            s.timeline[i][row].assign(shown_.timeline[i][row].view());
        s.info[i].assign(shown_.info[i].view());
    }
    s.statusColour = shown_.statusColour;
    s.statusText.assign(shown_.statusText.view());
    s.progressMax = shown_.progressMax;
    s.progressPosition = shown_.progressPosition;
    for (int i = 0; i < 2; ++i) {
        ShownLog& log = shownLogs_[i];
        LogDelta& delta = s.logs[i];
        delta.cleared = log.cleared;
        log.cleared = false;
        // Lines older than the newest capacity are gone; a view that keeps the newest
        // capacity lines would have dropped them anyway.
        std::uint64_t from = std::max(log.taken, log.ring.oldest());
        if (from > log.taken)
            delta.cleared = true;
        delta.lines.clear();
        std::size_t size = 0;
        for (std::uint64_t n = from; n < log.ring.total(); ++n)
            size += log.ring.line(n).size();
        delta.lines.reserve(static_cast<std::size_t>(log.ring.total() - from), size);
        for (; from < log.ring.total(); ++from)
            delta.lines.append(log.ring.line(from));
        log.taken = log.ring.total();
    }
    s.timerEnabled = timerEnabled_;
    timerEnabled_ = false;
    notified_ = false;
}

} // namespace ulvamir
