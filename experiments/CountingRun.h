// One experiment-mode run that keeps no display state: only the counters and the draws.
#pragma once

#include <atomic>
#include <cstdint>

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
    RunParameters params_;
    // implementation data (hit tables, jump constants) as the implementer sees fit
};

} // namespace ulvamir
