// Go-back-N whose sender may have at most W blocks unanswered: stop-and-wait at W = 1.
#pragma once

#include <vector>

#include "ClassicRun.h"
#include "Protocol.h"

namespace ulvamir {

class WindowedGoBackNRun : public ClassicRun {
public:
    static const Protocol kProtocol;
    static const ProtocolParameter kWindow; // --window W

    WindowedGoBackNRun(const RunParameters& params, std::int32_t window);
    using ProtocolRun::run;
    RunCounts run(const RunChannel& channel, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::int64_t>* blocksDone = nullptr) const override;
    std::unique_ptr<TracedRun> traced(const RunChannel& channel) const override;

    // Expected values at window W; theory() takes the default window.
    static TheoryValues theoryAt(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N,
                                 std::int32_t window);
    static TheoryValues theory(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N);

    // The expected steps of N blocks at block error chance P, by the exact recursion while
    // N W is at most this; beyond it an approximation: the recursion up to a count of blocks
    // that leaves the same place in a burst, plus the long-run steps per block for the rest
    // (within 1e-5 of the exact steps where that was measured, the worst at rare errors).
    static constexpr std::int64_t kExactWork = 4000000;
    static double expectedSteps(double P, std::int64_t h, std::int64_t window, std::int64_t N,
                                std::int64_t exactWork = kExactWork);

private:
    class FastStep;
    std::int64_t window_;       // min(W, h + 1): a larger window never waits
    RandomSource::Jump wasted_; // the passes of the window - 1 blocks sent after a hit block
};

} // namespace ulvamir
