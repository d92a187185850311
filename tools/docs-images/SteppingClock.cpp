// A clock for demo delays whose time moves only when the window's thread lets it.
#include "SteppingClock.h"

#include <chrono>

namespace {
constexpr std::chrono::milliseconds kSlice{5};
}

SteppingClock::SteppingClock(std::function<void(int)> onDelay) : onDelay_(std::move(onDelay)) {}

SteppingClock::Time SteppingClock::now() {
    std::lock_guard guard(mutex_);
    return now_;
}

// Called with the pacer's lock held. A delay starts at now() and ends at a later deadline, and
// the time only ever jumps to a deadline, so a deadline not seen before is a new delay.
void SteppingClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                              Time deadline) {
    int delay = 0;
    bool fresh = false;
    {
        std::lock_guard guard(mutex_);
        if (deadline != reportedDeadline_) {
            reportedDeadline_ = deadline;
            fresh = true;
            ++delays_;
        }
        delay = delays_;
    }
    if (fresh)
        onDelay_(delay);
    if (released_.load() >= delay) {
        std::lock_guard guard(mutex_);
        now_ = deadline;
        return;
    }
    wake.wait_for(lock, kSlice);
}

void SteppingClock::release(int delay) {
    released_.store(delay);
}
