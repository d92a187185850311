// A demo pacer that holds the worker at every delay until the window's thread lets it go.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "Sleeper.h"

// Each delay gets a number (1, 2, ...). The worker reports it through onDelay (on the
// worker's thread; it must only hand the number over, for example post a queued call) and
// then waits until release() with that number, or until interrupt(). So the display stays
// exactly as that step left it for as long as the window's thread needs to look at it.
class SteppingPacer final : public ulvamir::Sleeper {
public:
    explicit SteppingPacer(std::function<void(int)> onDelay);

    void sleepSeconds(int seconds) override;

    // Lets the worker go on from delay number delay (window thread).
    void release(int delay);
    // Every delay returns at once from now on, until rearm().
    void interrupt();
    void rearm();

private:
    std::function<void(int)> onDelay_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int delays_ = 0;
    int released_ = 0;
    bool interrupted_ = false;
};
