// The thread that carries out one run: starts TransmitLoop, reports its end, ends it early.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

#include "DisplaySurface.h"
#include "InterruptibleSleeper.h"
#include "RunParameters.h"
#include "RunState.h"

namespace ulvamir {

// At most one run at a time. The owner starts a run, later sees Finished, and then joins;
// abort() ends a run at once (closing the program): it asks the worker to stop, lets a
// paused worker go, cuts its sleeps short and joins it.
class WorkerThread {
public:
    WorkerThread(RunState& state, DisplaySurface& surface);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts TransmitLoop on a new thread; a previous thread must have been joined.
    // onEnded runs on the worker thread as its last act, after Finished is set; it must
    // only hand the news over (for example post a queued call). A run whose parameters
    // are refused sets Finished all the same, keeps the error for error(), and ends.
    void start(const RunInputs& inputs, std::function<void()> onEnded,
               std::optional<std::uint32_t> seed = std::nullopt);

    // True from start() until join().
    bool active() const { return thread_.joinable(); }
    // Waits for the thread to return (immediate once onEnded has run).
    void join();
    // Ends the run as soon as the current step is done, with its delays cut short, and joins.
    void abort();

    // The error that refused the last run's parameters, if any (read after join()).
    std::exception_ptr error() const { return error_; }

    // For tools that need a run they can reproduce and follow delay by delay (the
    // documentation's images): the delays of later runs go through sleeper instead of the
    // thread's own, and later runs started without a seed use this one. nullptr and nullopt
    // restore the defaults.
    void setSleeper(Sleeper* sleeper) { externalSleeper_ = sleeper; }
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

private:
    RunState& state_;
    DisplaySurface& surface_;
    InterruptibleSleeper sleeper_;
    std::thread thread_;
    std::exception_ptr error_;
    Sleeper* externalSleeper_ = nullptr;
    std::optional<std::uint32_t> seed_;
};

} // namespace ulvamir
