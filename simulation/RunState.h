// Counters and flags shared by the window's thread and the worker of the current run.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "RunParameters.h"

namespace ulvamir {

// Flags are atomics: each is written by one thread and polled by the other. Nsent and Nres
// are written by the worker and read by the window once Finished is set (release/acquire
// through Finished; they are atomics too so a reader may also watch them during a run).
struct RunState {
    RunParameters params;               // written by the worker at the start of a run
    std::atomic<std::int32_t> Nsent{0}; // new blocks transmitted in the run
    std::atomic<std::int32_t> Nres{0};  // re-request episodes of the run
    std::atomic<bool> Paused{false};
    std::atomic<bool> StopRequested{false};
    std::atomic<bool> Finished{false};
    std::atomic<bool> NoDelay{false};
    std::atomic<std::uint32_t> ThreadID{0};
    // Iterations of the main loop in the run, return steps included (tests, benchmark).
    std::atomic<std::int64_t> Steps{0};

    // Sets or clears Paused and wakes a worker waiting while paused.
    void setPaused(bool paused);
    // Blocks (without spinning) as long as Paused is set. A plain store to Paused is noticed
    // too, within one poll interval.
    void waitWhilePaused();

private:
    static constexpr std::chrono::milliseconds kPausePoll{50};
    std::mutex pauseMutex_;
    std::condition_variable pauseChanged_;
};

} // namespace ulvamir
