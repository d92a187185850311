// The display surface shared by the worker (writer) and the window's thread (reader).
#include "SharedDisplay.h"

#include <algorithm>

#include "Text.h"

namespace ulvamir {

namespace {
int index(Station s) {
    return stationIndex(s);
}

// The display whose batch the calling thread holds, if any. A thread-local pointer costs a
// load per write, where asking for the thread's identity costs a library call.
thread_local const SharedDisplay* heldBatch = nullptr;
} // namespace

SharedDisplay::SharedDisplay(std::size_t logCapacity)
    : logCapacity_(std::max<std::size_t>(logCapacity, 1)) {}

// Takes the mutex unless the calling thread already holds it for a batch.
class SharedDisplay::Guard {
public:
    explicit Guard(const SharedDisplay& display)
        : display_(display), locked_(heldBatch != &display) {
        if (locked_)
            display_.mutex_.lock();
    }
    ~Guard() {
        if (locked_)
            display_.mutex_.unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    const SharedDisplay& display_;
    const bool locked_;
};

void SharedDisplay::beginBatch() {
    mutex_.lock();
    heldBatch = this;
    notifyAtBatchEnd_ = false;
}

void SharedDisplay::endBatch() noexcept {
    const bool needed = notifyAtBatchEnd_;
    heldBatch = nullptr;
    mutex_.unlock();
    if (needed)
        notify_();
}

void SharedDisplay::setChangeNotifier(std::function<void()> notify) {
    Guard lock(*this);
    notify_ = std::move(notify);
    notified_ = false;
}

bool SharedDisplay::changedLocked() {
    if (notified_)
        return false;
    notified_ = true;
    return static_cast<bool>(notify_);
}

void SharedDisplay::notify(bool needed) {
    if (!needed)
        return;
    if (heldBatch == this)
        notifyAtBatchEnd_ = true;
    else
        notify_();
}

void SharedDisplay::markChanged() {
    if (heldBatch == this) { // inside the calling thread's batch: the mutex is held already
        notifyAtBatchEnd_ = changedLocked() || notifyAtBatchEnd_;
        return;
    }
    bool needed;
    {
        Guard lock(*this);
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::setTimelineCell(Station station, int row, std::u16string_view text) {
    if (row < 0 || row >= kTimelineRows)
        return;
    bool needed;
    {
        Guard lock(*this);
        assignText(timeline_[index(station)][row], text);
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::repeatersReset(std::int32_t) {
    markChanged();
}

void SharedDisplay::repeatersPushed(std::u16string_view, std::u16string_view) {
    markChanged();
}

void SharedDisplay::repeatersRepeated(std::u16string_view, std::u16string_view) {
    markChanged();
}

void SharedDisplay::setInfo(Station station, std::u16string_view text) {
    bool needed;
    {
        Guard lock(*this);
        assignText(info_[index(station)], text);
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::appendLog(Station station, std::u16string_view line) {
    bool needed;
    {
        Guard lock(*this);
        Log& log = logs_[index(station)];
        const std::size_t slot = static_cast<std::size_t>(log.total % logCapacity_);
        if (slot < log.ring.size())
            assignText(log.ring[slot], line);
        else
            log.ring.emplace_back(line);
        ++log.total;
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::clearLog(Station station) {
    bool needed;
    {
        Guard lock(*this);
        Log& log = logs_[index(station)];
        log.ring.clear();
        log.total = 0;
        log.taken = 0;
        log.cleared = true;
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::setStatus(Rgb colour, std::u16string_view text) {
    bool needed;
    {
        Guard lock(*this);
        statusColour_ = colour;
        assignText(statusText_, text);
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::setProgressMax(std::int32_t maximum) {
    bool needed;
    {
        Guard lock(*this);
        progressMax_ = std::max<std::int32_t>(maximum, 0);
        progressPosition_ = std::min(progressPosition_, progressMax_);
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::setProgressPosition(std::int32_t position) {
    bool needed;
    {
        Guard lock(*this);
        progressPosition_ = std::clamp<std::int32_t>(position, 0, progressMax_);
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::enableTimer() {
    bool needed;
    {
        Guard lock(*this);
        timerEnabled_ = true;
        needed = changedLocked();
    }
    notify(needed);
}

SharedDisplay::Snapshot SharedDisplay::takeChanges() {
    Snapshot s;
    Guard lock(*this);
    s.timeline = timeline_;
    s.info = info_;
    s.statusColour = statusColour_;
    s.statusText = statusText_;
    s.progressMax = progressMax_;
    s.progressPosition = progressPosition_;
    for (int i = 0; i < 2; ++i) {
        Log& log = logs_[i];
        LogDelta& delta = s.logs[i];
        delta.cleared = log.cleared;
        log.cleared = false;
        // Lines older than the newest capacity are gone; a view that keeps the newest
        // capacity lines would have dropped them anyway.
        const std::uint64_t oldest = log.total > logCapacity_ ? log.total - logCapacity_ : 0;
        std::uint64_t from = std::max(log.taken, oldest);
        if (from > log.taken)
            delta.cleared = true;
        delta.lines.reserve(static_cast<std::size_t>(log.total - from));
        for (; from < log.total; ++from)
            delta.lines.push_back(log.ring[static_cast<std::size_t>(from % logCapacity_)]);
        log.taken = log.total;
    }
    s.timerEnabled = timerEnabled_;
    timerEnabled_ = false;
    notified_ = false;
    return s;
}

} // namespace ulvamir
