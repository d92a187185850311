// The thread that carries out one run: starts TransmitLoop, reports its end, ends it early.
#include "WorkerThread.h"

#include "TransmitLoop.h"

namespace ulvamir {

WorkerThread::WorkerThread(RunState& state, DisplaySurface& surface)
    : state_(state), surface_(surface) {}

WorkerThread::~WorkerThread() {
    abort();
}

void WorkerThread::start(const RunInputs& inputs, std::function<void()> onEnded,
                         std::optional<std::uint32_t> seed) {
    join();
    error_ = nullptr;
    sleeper_.rearm();
    thread_ = std::thread([this, inputs, onEnded = std::move(onEnded), seed] {
        try {
            Sleeper& sleeper = externalSleeper_ ? *externalSleeper_ : sleeper_;
            TransmitLoop(state_, surface_, inputs, sleeper, seed ? seed : seed_);
        } catch (...) {
            // Refused before any step: nobody may wait for this run forever.
            error_ = std::current_exception();
            state_.Finished.store(true);
        }
        if (onEnded)
            onEnded();
    });
    state_.ThreadID.store(
        static_cast<std::uint32_t>(std::hash<std::thread::id>{}(thread_.get_id())));
}

void WorkerThread::join() {
    if (thread_.joinable())
        thread_.join();
}

void WorkerThread::abort() {
    if (!thread_.joinable())
        return;
    state_.StopRequested.store(true);
    state_.setPaused(false);
    sleeper_.interrupt();
    thread_.join();
}

} // namespace ulvamir
