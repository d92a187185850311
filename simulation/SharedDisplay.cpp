// The display surface shared by the worker (writer) and the window's thread (reader).
#include "SharedDisplay.h"

#include <algorithm>

namespace ulvamir {

SharedDisplay::SharedDisplay(std::size_t logCapacity)
    : logCapacity_(std::max<std::size_t>(logCapacity, 1)), workLogs_{LogRing(logCapacity_),
                                                                     LogRing(logCapacity_)},
      shownLogs_{ShownLog(logCapacity_), ShownLog(logCapacity_)} {
    rowsRead_.letters.reserve(kMaxRowsInSight);
}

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

namespace {

std::uint64_t packSight(std::int32_t first, std::int32_t count) {
    return (std::uint64_t{static_cast<std::uint32_t>(first)} << 32) |
           static_cast<std::uint32_t>(count);
}

} // namespace

void SharedDisplay::setRepeaterSight(Station station, std::int32_t first, std::int32_t count) {
    first = std::max(first, kFollowEnd);
    count = std::clamp(count, 0, kMaxRowsInSight);
    const std::uint64_t sight = packSight(first, count);
    if (sight_[stationIndex(station)].exchange(sight, std::memory_order_relaxed) == sight)
        return;
    sightPending_.store(true, std::memory_order_release);
    if (sightNotify_)
        sightNotify_();
}

void SharedDisplay::serveReader() {
    if (sightPending_.load(std::memory_order_acquire))
        publish(true);
}

void SharedDisplay::copyRowsInSight() {
    sightPending_.store(false, std::memory_order_relaxed);
    if (!repeaters_)
        return;
    for (const Station station : {Station::A, Station::B}) {
        const std::uint64_t sight = sight_[stationIndex(station)].load(std::memory_order_relaxed);
        auto first = static_cast<std::int32_t>(static_cast<std::uint32_t>(sight >> 32));
        const auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(sight));
        RepeaterRows& shown = work_.repeaters[stationIndex(station)];
        // This thread is the repeaters' only writer, so the read finds no change in progress
        // and copies count letters once.
        const Repeaters::View view = repeaters_->view(station);
        if (first == kFollowEnd)
            first = std::max(0, view.rows - count);
        repeaters_->read(station, first, count, rowsRead_);
        shown.rows = rowsRead_.view.rows;
        shown.version = rowsRead_.view.version;
        shown.first = rowsRead_.first;
        shown.fieldLength = rowsRead_.fieldLength;
        shown.count = static_cast<std::int32_t>(rowsRead_.letters.size());
        std::copy(rowsRead_.letters.begin(), rowsRead_.letters.end(), shown.letters.begin());
    }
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
    copyRowsInSight();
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
    s.repeaters = shown_.repeaters;
    s.newestGroup = shown_.newestGroup;
    s.repeating = shown_.repeating;
    s.repeaterResets = shown_.repeaterResets;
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
    notified_ = false;
}

} // namespace ulvamir
