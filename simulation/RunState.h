// The state of the current run: counters, flags and the two storage-repeaters.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "Pacer.h"
#include "Repeaters.h"

namespace ulvamir {

// Shared by the window's thread and the worker of the current run. Flags are atomics: each
// is written by one thread and polled by the other. Nsent and Nres are written by the worker
// and read by the window once Finished is set (release/acquire through Finished; they are
// atomics too so a reader may also watch them during a run). The repeaters are the
// protocol's own storage; the window never reads them: the worker publishes the rows the
// window has in sight with the rest of the display (SharedDisplay).
struct RunState {
    std::atomic<std::int32_t> Nsent{0}; // new blocks transmitted in the run
    std::atomic<std::int32_t> Nres{0};  // re-request episodes of the run
    std::atomic<bool> Paused{false};
    std::atomic<bool> StopRequested{false};
    std::atomic<bool> Finished{false};
    std::atomic<bool> NoDelay{false};
    // Iterations of the main loop in the run, return steps included (tests, benchmark).
    std::atomic<std::int64_t> Steps{0};
    // The storage-repeaters of stations A and B.
    Repeaters repeaters;

    // Sets or clears Paused and wakes a worker waiting while paused; steps granted and not yet
    // taken are dropped.
    void setPaused(bool paused);
    // While paused: lets the worker carry out one more step and then hold again. Does nothing
    // when not paused.
    void grantStep();
    // Wakes a worker waiting while paused so that it calls its serve function once (the
    // window has asked the display for something only the worker may read).
    void wakeToServe();
    // Blocks (without spinning) as long as Paused is set, calling serve on this thread after
    // each wakeToServe. Returns true when it returns for a granted step (Paused still set).
    // A plain store to Paused is noticed too, within one poll interval.
    bool waitWhilePaused(const std::function<void()>& serve = {});
    // Asks the worker to end at once: sets StopRequested, then lets a paused worker go and
    // cuts the delay in progress, and every later one, short. The worker finishes the step it
    // is in without sleeping and ends at the top of the next.
    void requestStop(Pacer& pacer);

private:
    static constexpr std::chrono::milliseconds kPausePoll{50};
    std::mutex pauseMutex_;
    std::condition_variable pauseChanged_;
    int grantedSteps_ = 0;        // under pauseMutex_
    bool serveRequested_ = false; // under pauseMutex_
};

} // namespace ulvamir
