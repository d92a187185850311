// What the classic protocols' expected values share: the block's hit chance and the counts.
#include "ClassicTheory.h"

#include "RunParameters.h"

namespace ulvamir {

double ClassicTheory::blockHitChance(std::int32_t k, std::int32_t p) {
    return Theory::chanceOfAnyHit(Theory::hitChance(p), RunParameters::blockLength(k));
}

TheoryValues ClassicTheory::start(std::int32_t k, std::int32_t p) {
    TheoryValues v;
    v.q = Theory::hitChance(p);
    v.P = Theory::chanceOfAnyHit(v.q, RunParameters::blockLength(k));
    return v;
}

void ClassicTheory::finish(TheoryValues& v, std::int32_t N) {
    v.throughput = N == 0 ? 1.0 : static_cast<double>(N) / v.steps;
}

double ClassicTheory::retransmissionsResent(double P, std::int64_t behind, std::int32_t N) {
    if (N == 0)
        return 0.0; // nothing sent, whatever P
    const double n = N, H = static_cast<double>(behind), last = n - 1.0;
    // sum_{m=0}^{N-1} min(behind, m): the blocks that follow each block, up to behind.
    const double following = last <= H ? last * n / 2.0 : H * (H + 1.0) / 2.0 + H * (last - H);
    return P / (1.0 - P) * (n + following);
}

} // namespace ulvamir
