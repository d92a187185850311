// The state of the current run: counters, flags and the two storage-repeaters.
#include "RunState.h"

namespace ulvamir {

void RunState::setPaused(bool paused) {
    {
        std::lock_guard lock(pauseMutex_);
        Paused.store(paused);
        grantedSteps_ = 0;
    }
    pauseChanged_.notify_all();
}

void RunState::grantStep() {
    {
        std::lock_guard lock(pauseMutex_);
        if (!Paused.load())
            return;
        ++grantedSteps_;
    }
    pauseChanged_.notify_all();
}

void RunState::wakeToServe() {
    {
        std::lock_guard lock(pauseMutex_);
        serveRequested_ = true;
    }
    pauseChanged_.notify_all();
}

bool RunState::waitWhilePaused(const std::function<void()>& serve) {
    if (!Paused.load())
        return false;
    // setPaused wakes the wait at once; the timeout catches a store that bypassed it.
    std::unique_lock lock(pauseMutex_);
    while (Paused.load()) {
        if (grantedSteps_ > 0) {
            --grantedSteps_;
            return true;
        }
        if (serveRequested_) {
            serveRequested_ = false;
            lock.unlock();
            if (serve)
                serve();
            lock.lock();
            continue;
        }
        pauseChanged_.wait_for(lock, kPausePoll);
    }
    return false;
}

void RunState::requestStop(Pacer& pacer) {
    StopRequested.store(true);
    setPaused(false);
    pacer.interrupt();
}

} // namespace ulvamir
