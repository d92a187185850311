// What the three classic ARQ runs share: the one-way channel, its draws and its limits.
#pragma once

#include "PassDraws.h"
#include "Protocol.h"
#include "ProtocolRun.h"
#include "RunParameters.h"
#include "Theory.h"
#include <cstdint>

namespace ulvamir {

// The classic protocols run on the simulator's channel, one direction only: one block of
// k + 5 characters per step, each character tested with one draw of the same generator and
// hit rule (so a block is hit with chance P1 = 1 - (1 - q)^(k + 5)), every hit detected, the
// answer to a block sent at step t known to the transmitter at step t + h + 1 over an
// error-free return channel. A run ends at the step that delivers the last of its N blocks.
class ClassicRun : public ProtocolRun {
public:
    // A run refuses parameters under which a block gets through with a smaller chance than
    // this (p close to 7, k large): such a run, and the sum of its exact theory, would not end.
    static constexpr double kMinCleanChance = 1e-4;
    // ... or whose expected step count passes this, far below the 64-bit counters' limit.
    static constexpr double kMaxExpectedSteps = 1e18;

    // The chance that one block of k + 5 characters is hit.
    static double blockHitChance(std::int32_t k, std::int32_t p);
    // The refusal shared by the classic protocols. The steps are bounded by stop-and-wait's,
    // the slowest of the three: (h + 1) N / (1 - P1).
    static RunRefusal refusal(const RunParameters& params);
    // Theory values common to the three: q, P (= P1), and the throughput from steps.
    static TheoryValues base(std::int32_t k, std::int32_t p, std::int32_t N);
    static void finish(TheoryValues& v, std::int32_t N);

protected:
    explicit ClassicRun(const RunParameters& params);

    // Adds the blocks delivered since the last report to *blocksDone; true when cancelled.
    struct Watch {
        const std::atomic<bool>* cancel;
        std::atomic<std::int64_t>* blocksDone;
        std::int64_t reported = 0;
        bool look(std::int64_t delivered) {
            if (blocksDone != nullptr) {
                blocksDone->fetch_add(delivered - reported, std::memory_order_relaxed);
                reported = delivered;
            }
            return cancel != nullptr && cancel->load(std::memory_order_relaxed);
        }
    };

    RunParameters params_;
    PassDraws pass_;         // one block's k + 5 draws
    std::int64_t chunk_ = 0; // transmissions between two looks at the cancel flag
};

} // namespace ulvamir
