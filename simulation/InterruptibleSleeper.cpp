// A real sleep in whole seconds that another thread can cut short.
#include "InterruptibleSleeper.h"

#include <chrono>

namespace ulvamir {

void InterruptibleSleeper::sleepSeconds(int seconds) {
    std::unique_lock lock(mutex_);
    if (seconds <= 0)
        return;
    wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return interrupted_; });
}

void InterruptibleSleeper::interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    wake_.notify_all();
}

void InterruptibleSleeper::rearm() {
    std::lock_guard lock(mutex_);
    interrupted_ = false;
}

} // namespace ulvamir
