// A clock for demo delays whose time moves only when a waiting pacer lets it.
#pragma once

#include <chrono>
#include <functional>
#include <map>

#include "PacerClock.h"

namespace ulvamir::test {

// For runs on the test's own thread. Time starts at zero. When the pacer waits, the clock
// jumps to the earliest of the deadline and the next scheduled action; an action runs at its
// time (with the pacer's lock let go, so it may move the speed or interrupt), and the pacer
// then looks at its condition again. Nothing ever really waits.
class FakeClock final : public PacerClock {
public:
    using Duration = std::chrono::milliseconds;

    Time now() override { return Time() + now_; }
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   Time deadline) override;

    // Runs action when the time reaches at (at most one action per moment).
    void at(Duration at, std::function<void()> action) { actions_[at] = std::move(action); }
    Duration elapsed() const { return now_; }

private:
    Duration now_{0};
    std::map<Duration, std::function<void()>> actions_;
};

} // namespace ulvamir::test
