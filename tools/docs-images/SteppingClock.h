// A clock for demo delays whose time moves only when the window's thread lets it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "PacerClock.h"

// Each demo delay gets a number (1, 2, ...). When the pacer first waits in a delay, the clock
// reports the number through onDelay (on the worker's thread; it must only hand the number
// over, for example post a queued call) and then keeps the worker waiting, with the display
// exactly as the step left it, until release() with that number: the time then jumps to the
// delay's end. Waiting is done in short slices, each returned to the pacer as a spurious
// wake-up, so an interrupt of the pacer (Stop) ends the delay at once as it always does.
class SteppingClock final : public ulvamir::PacerClock {
public:
    explicit SteppingClock(std::function<void(int)> onDelay);

    Time now() override;
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   Time deadline) override;

    // Lets the worker go on from delay number delay (any thread).
    void release(int delay);

private:
    std::function<void(int)> onDelay_;
    std::mutex mutex_;
    Time now_{};
    Time reportedDeadline_{};
    int delays_ = 0;
    std::atomic<int> released_{0};
};
