// Counters and flags shared by the window's thread and the worker of the current run.
#include "RunState.h"

namespace ulvamir {

void RunState::setPaused(bool paused) {
    Paused.store(paused);
    Paused.notify_all();
}

void RunState::waitWhilePaused() {
    while (Paused.load())
        Paused.wait(true);
}

} // namespace ulvamir
