// One experiment-mode run that keeps no display state: only the counters and the draws.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "RunCounts.h"
#include "RunParameters.h"

namespace ulvamir {

// Gives exactly the Nres, Nsent and steps of the full engine's run for the same validated
// parameters and seed (the same generator draws in the same order), without blocks, texts,
// repeaters or a display. Construction prepares the per-parameter tables once, so one
// object serves every run of a series point; run() is const and may be called from several
// threads at once.
class CountingRun {
public:
    explicit CountingRun(const RunParameters& params);

    // Runs to the end, or until *cancel becomes true (checked at least every few
    // milliseconds, so a cancel is seen within 100 ms even when N = 2e9); then the result has
    // cancelled = true. When blocksDone is given, new blocks are added to it as the run goes
    // (in chunks), so a progress display can follow long runs.
    RunCounts run(std::uint32_t seed, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::int64_t>* blocksDone = nullptr) const;

    const RunParameters& parameters() const { return params_; }

private:
    // The generator after n draws from state s is s * mul + add: one affine map per count.
    struct Jump {
        std::uint32_t mul = 1, add = 0;
        std::uint32_t apply(std::uint32_t s) const { return s * mul + add; }
    };
    static Jump jumpOf(std::uint64_t draws);

    RunParameters params_;
    std::int64_t draws_ = 0;                       // draws of one error pass: 2 (k + 5)
    bool canHit_ = true;                           // some generator value hits
    std::array<std::uint64_t, 32768 / 64> hits_{}; // bit r: the draw r hits
    std::vector<Jump> step_;                       // step_[i]: i + 1 draws from a pass's start
    Jump pass_, episode_;                          // one whole pass; the h passes of an episode
    std::int64_t chunk_ = 0;                       // blocks between two looks at the cancel flag
};

} // namespace ulvamir
