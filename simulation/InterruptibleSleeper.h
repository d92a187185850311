// A real sleep in whole seconds that another thread can cut short.
#pragma once

#include <condition_variable>
#include <mutex>

#include "Sleeper.h"

namespace ulvamir {

// Used by the window's worker: closing the window interrupts the current sleep and every
// later one, so the worker reaches the top of its next step at once and ends.
class InterruptibleSleeper final : public Sleeper {
public:
    void sleepSeconds(int seconds) override;
    // Ends the current sleep; later sleeps return at once until rearm().
    void interrupt();
    void rearm();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool interrupted_ = false;
};

} // namespace ulvamir
