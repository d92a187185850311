// The thread that carries out one run: starts TransmitLoop, reports its end, ends it early.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

#include "DisplaySurface.h"
#include "Pacer.h"
#include "RunParameters.h"
#include "RunState.h"

namespace ulvamir {

// At most one run at a time. The owner starts a run and is told once, through onEnded, that
// the worker has left it; it then joins. requestStop() makes the worker end as soon as it
// can; abort() also joins (closing the program).
class WorkerThread {
public:
    WorkerThread(RunState& state, DisplaySurface& surface, Pacer& pacer);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts TransmitLoop on a new thread; a previous thread must have been joined.
    // onEnded runs on the worker thread as its last act, after Finished is set, whether the
    // run ended by itself, was stopped or failed; it must only hand the news over (for
    // example post a queued call). An exception that leaves TransmitLoop is kept for error().
    void start(const RunParameters& params, std::function<void()> onEnded,
               std::optional<std::uint32_t> seed = std::nullopt);

    // True from start() until join().
    bool active() const { return thread_.joinable(); }
    // Asks the running worker to end at once (RunState::requestStop); returns at once.
    void requestStop();
    // Waits for the thread to return (immediate once onEnded has run).
    void join();
    // requestStop(), then join().
    void abort();

    // The exception that ended the last run, if any (read after join()).
    std::exception_ptr error() const { return error_; }

private:
    RunState& state_;
    DisplaySurface& surface_;
    Pacer& pacer_;
    std::thread thread_;
    std::exception_ptr error_;
};

} // namespace ulvamir
