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
}

void SharedDisplay::endBatch() {
    heldBatch = nullptr;
    mutex_.unlock();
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

void SharedDisplay::notify(bool needed) const {
    if (needed)
        notify_();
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

void SharedDisplay::setSaverRowCount(Station station, std::int32_t rows) {
    bool needed;
    {
        Guard lock(*this);
        savers_[index(station)].setRowCount(rows);
        ++saverVersion_[index(station)];
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::saverPush(Station station, std::u16string_view text) {
    bool needed;
    {
        Guard lock(*this);
        savers_[index(station)].push(text);
        ++saverVersion_[index(station)];
        needed = changedLocked();
    }
    notify(needed);
}

std::u16string SharedDisplay::saverPop(Station station) {
    bool needed;
    std::u16string oldest;
    {
        Guard lock(*this);
        oldest = savers_[index(station)].pop();
        ++saverVersion_[index(station)];
        needed = changedLocked();
    }
    notify(needed);
    return oldest;
}

void SharedDisplay::setSaverCell(Station station, std::int32_t row, std::u16string_view text) {
    bool needed;
    {
        Guard lock(*this);
        savers_[index(station)].setCell(row, text);
        ++saverVersion_[index(station)];
        needed = changedLocked();
    }
    notify(needed);
}

void SharedDisplay::saverRepeat(std::int32_t row, std::u16string& poppedA,
                                std::u16string& poppedB) {
    bool needed;
    {
        Guard lock(*this);
        for (int i = 0; i < 2; ++i) {
            std::u16string& popped = i == 0 ? poppedA : poppedB;
            StorageRepeater& saver = savers_[i];
            if (row == saver.rowCount() - 1) {
                saver.rotate(popped);
            } else {
                popped = saver.pop();
                saver.setCell(row, popped);
            }
            ++saverVersion_[i];
        }
        needed = changedLocked();
    }
    notify(needed);
}

std::u16string SharedDisplay::saverCell(Station station, std::int32_t row) const {
    Guard lock(*this);
    return std::u16string(savers_[index(station)].cell(row));
}

std::int32_t SharedDisplay::saverRowCount(Station station) const {
    Guard lock(*this);
    return savers_[index(station)].rowCount();
}

std::size_t SharedDisplay::saverStoredSlots(Station station) const {
    Guard lock(*this);
    return savers_[index(station)].storedSlots();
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

std::int32_t SharedDisplay::progressPosition() const {
    Guard lock(*this);
    return progressPosition_;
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

int SharedDisplay::trackBarPosition() const {
    return trackBar_.load();
}

void SharedDisplay::setTrackBarPosition(int position) {
    trackBar_.store(std::clamp(position, 1, 5));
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
        s.saverRows[i] = savers_[i].rowCount();
        s.saverVersion[i] = saverVersion_[i];
    }
    s.timerEnabled = timerEnabled_;
    timerEnabled_ = false;
    notified_ = false;
    return s;
}

} // namespace ulvamir
