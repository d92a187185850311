// The thread that carries out one run: starts TransmitLoop, reports its end, ends it early.
#include "WorkerThread.h"

#include "TransmitLoop.h"

namespace ulvamir {

WorkerThread::WorkerThread(RunState& state, DisplaySurface& surface, Pacer& pacer)
    : state_(state), surface_(surface), pacer_(pacer) {}

WorkerThread::~WorkerThread() {
    abort();
}

void WorkerThread::start(const RunParameters& params, std::function<void()> onEnded,
                         std::optional<std::uint32_t> seed) {
    join();
    error_ = nullptr;
    pacer_.rearm();
    thread_ = std::thread([this, params, onEnded = std::move(onEnded), seed] {
        try {
            TransmitLoop(state_, surface_, params, pacer_, seed);
        } catch (...) {
            // The run is over all the same: nobody may wait for it forever.
            error_ = std::current_exception();
            state_.Finished.store(true);
        }
        if (onEnded)
            onEnded();
    });
}

void WorkerThread::requestStop() {
    if (thread_.joinable())
        state_.requestStop(pacer_);
}

void WorkerThread::join() {
    if (thread_.joinable())
        thread_.join();
}

void WorkerThread::abort() {
    requestStop();
    join();
}

} // namespace ulvamir
