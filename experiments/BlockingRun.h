// The simulator's own protocol, blocking, as a run without a display: counters and draws.
#pragma once

#include <atomic>
#include <cstdint>

#include "PassDraws.h"
#include "Protocol.h"
#include "ProtocolRun.h"
#include "RunCounts.h"
#include "RunParameters.h"
#include "Theory.h"

namespace ulvamir {

// Gives exactly the Nres, Nsent and steps of the full engine's run for the same validated
// parameters and seed (the same generator draws in the same order), without blocks, texts,
// repeaters or a display; traced, the engine's steps one by one. Construction prepares the
// per-parameter tables once, so one object serves every run of a series point.
class BlockingRun : public ProtocolRun {
public:
    static const Protocol kProtocol;

    explicit BlockingRun(const RunParameters& params);

    // Runs to the end, or until *cancel becomes true (checked at least every few
    // milliseconds, so a cancel is seen within 100 ms even when N = 2e9); then the result has
    // cancelled = true. When blocksDone is given, new blocks are added to it as the run goes
    // (in chunks), so a progress display can follow long runs.
    using ProtocolRun::run;
    RunCounts run(const RunChannel& channel, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::int64_t>* blocksDone = nullptr) const override;
    std::unique_ptr<TracedRun> traced(const RunChannel& channel) const override;

    const RunParameters& parameters() const { return params_; }

    // The expected values for one point (validated parameters: k 5..50, N >= 0, p >= 0,
    // h >= 1).
    static TheoryValues theory(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N);

private:
    class FastStep;

    RunParameters params_;
    PassDraws pass_;             // one normal step's pass: 2 (k + 5) draws
    RandomSource::Jump episode_; // the h passes of an episode
    std::int64_t chunk_ = 0;     // advances between two looks at the cancel flag
};

} // namespace ulvamir
