// The state of the current run: counters, flags and the two storage-repeaters.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Pacer.h"
#include "Repeaters.h"

namespace ulvamir {

// Shared by the window's thread and the worker of the current run. Flags are atomics: each
// is written by one thread and polled by the other. Nsent and Nres are written by the worker
// and read by the window once Finished is set (release/acquire through Finished; they are
// atomics too so a reader may also watch them during a run). The repeaters are the
// protocol's own storage; the window reads the rows it shows from them, never waiting for
// the worker.
struct RunState {
    std::atomic<std::int32_t> Nsent{0}; // new blocks transmitted in the run
    std::atomic<std::int32_t> Nres{0};  // re-request episodes of the run
    std::atomic<bool> Paused{false};
    std::atomic<bool> StopRequested{false};
    std::atomic<bool> Finished{false};
    std::atomic<bool> NoDelay{false};
    std::atomic<std::uint32_t> ThreadID{0};
    // Iterations of the main loop in the run, return steps included (tests, benchmark).
    std::atomic<std::int64_t> Steps{0};
    // The storage-repeaters of stations A and B.
    Repeaters repeaters;

    // Sets or clears Paused and wakes a worker waiting while paused.
    void setPaused(bool paused);
    // Blocks (without spinning) as long as Paused is set. A plain store to Paused is noticed
    // too, within one poll interval.
    void waitWhilePaused();
    // Asks the worker to end at once: sets StopRequested, then lets a paused worker go and
    // cuts the delay in progress, and every later one, short. The worker finishes the step it
    // is in without sleeping and ends at the top of the next.
    void requestStop(Pacer& pacer);

private:
    static constexpr std::chrono::milliseconds kPausePoll{50};
    std::mutex pauseMutex_;
    std::condition_variable pauseChanged_;
};

} // namespace ulvamir
