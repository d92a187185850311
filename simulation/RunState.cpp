// The state of the current run: counters, flags and the two storage-repeaters.
#include "RunState.h"

namespace ulvamir {

void RunState::setPaused(bool paused) {
    {
        std::lock_guard lock(pauseMutex_);
        Paused.store(paused);
    }
    pauseChanged_.notify_all();
}

void RunState::waitWhilePaused() {
    if (!Paused.load())
        return;
    // setPaused wakes the wait at once; the timeout catches a store that bypassed it.
    std::unique_lock lock(pauseMutex_);
    while (Paused.load())
        pauseChanged_.wait_for(lock, kPausePoll);
}

void RunState::requestStop(Pacer& pacer) {
    StopRequested.store(true);
    setPaused(false);
    pacer.interrupt();
}

} // namespace ulvamir
