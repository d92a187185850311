// What the classic protocols' expected values share: the block's hit chance and the counts.
#pragma once

#include <cstdint>

#include "Theory.h"

namespace ulvamir {

// The classic protocols send one block of k + 5 characters per transmission over one
// direction of the simulator's channel, each character tested with one draw, so a block is
// hit with chance P1 = 1 - (1 - q)^(k + 5).
class ClassicTheory {
public:
    // P1, the chance that one block of k + 5 characters is hit.
    static double blockHitChance(std::int32_t k, std::int32_t p);
    // The values every classic protocol starts from: q and P (= P1).
    static TheoryValues start(std::int32_t k, std::int32_t p);
    // The throughput from the expected steps (1 when N = 0: nothing was slowed down).
    static void finish(TheoryValues& v, std::int32_t N);
    // The expected retransmissions of a protocol that resends, with each failed try of a
    // block, up to `behind` blocks sent after it (go-back-N: h; with a sender window W:
    // W - 1): each failed try of block j costs 1 + min(behind, N - 1 - j) transmissions, and
    // a block fails P1 / (1 - P1) times on average, so
    // E = P1 / (1 - P1) (N + sum_{m=0}^{N-1} min(behind, m)).
    static double retransmissionsResent(double P, std::int64_t behind, std::int32_t N);
};

} // namespace ulvamir
