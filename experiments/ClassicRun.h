// What the classic ARQ runs share: the one-way channel, its draws and its limits.
#pragma once

#include <cstdint>
#include <string>

#include "PassDraws.h"
#include "Protocol.h"
#include "ProtocolRun.h"
#include "RunParameters.h"
#include "Theory.h"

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

    // A run that would never end is stopped: it fails once streakLimit(P1) transmissions in a
    // row were all hit, a streak whose chance with independent draws is at most
    // 2^-kStreakBits (so an honest run never meets it), while a run caught in a cycle of the
    // generator that hits every time meets it soon.
    static constexpr int kStreakBits = 100;

    // The refusal of a classic protocol whose expected values are `theory`: a block that
    // almost never gets through, or more expected steps than kMaxExpectedSteps, each protocol
    // by its own expectation.
    using TheoryOf = TheoryValues (*)(std::int32_t k, std::int32_t p, std::int32_t h,
                                      std::int32_t N);
    static RunRefusal refusal(const RunParameters& params, TheoryOf theory);
    template <TheoryOf theory> static RunRefusal refusal(const RunParameters& params) {
        return refusal(params, theory);
    }
    // The streak of hit transmissions that ends a run at this chance P1 of a hit: the smallest
    // L >= 1 with P1^L <= 2^-kStreakBits (1 when every transmission is hit).
    static std::int64_t streakLimit(double blockHit);

    const RunParameters& parameters() const { return params_; }
    const PassDraws& pass() const { return pass_; }
    std::int64_t streakLimit() const { return streakLimit_; }

    // Ends a run whose transmissions were all hit streakLimit_ times in a row: the draws then
    // follow a cycle of the generator that hits every time (for example when p + 1 is a small
    // power of two and a block's retries come back to the same few positions), and the run
    // would never end. Throws std::runtime_error naming the protocol, the point and the seed.
    [[noreturn]] void endless(std::uint32_t seed) const;

protected:
    ClassicRun(const RunParameters& params, const Protocol& protocol);

    RunParameters params_;
    const Protocol& protocol_;
    PassDraws pass_;               // one block's k + 5 draws
    std::int64_t chunk_ = 0;       // advances between two looks at the cancel flag
    std::int64_t streakLimit_ = 0; // streakLimit(P1)
};

} // namespace ulvamir
