// The protocol's expected values for one series point (derived in docs/theory.md).
//
// q = hits(p) / 32768 is the chance that one position is hit; a clean normal step makes
// 2 (k + 5) tests, so it starts an episode with chance P = 1 - (1 - q)^(2 (k + 5)). An
// episode takes h new blocks (the erroring one and h - 1 blocking steps) and h + 1 extra loop
// steps (h repetitions and the return). Only the first N - h blocks can carry errors, and the
// blocks between episodes form a geometric run of mean (1 - P) / P, so one renewal cycle takes
// h - 1 + 1 / P blocks on average: Nres = (N - h) / (h - 1 + 1 / P), steps = N + Nres (h + 1).
// As N grows the throughput N / steps tends to (1 + (h - 1) P) / (1 + 2 h P).
#include "Theory.h"

#include "RunParameters.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "HitRule.h"
#include "RandomSource.h"

namespace ulvamir {

std::int32_t Theory::hits(std::int32_t p) {
    return p < 0 ? 0 : HitRule::countFor(p);
}

std::optional<std::string> Theory::bitErrorFigure(std::int32_t p) {
    const OfferedError* row = OfferedErrors::find(p);
    return row ? std::optional<std::string>(row->figure) : std::nullopt;
}

std::optional<double> Theory::bitErrorRate(std::int32_t p) {
    const OfferedError* row = OfferedErrors::find(p);
    return row ? std::optional<double>(row->rate) : std::nullopt;
}

int Theory::lowBits(std::int32_t p) {
    const auto next = static_cast<std::uint32_t>(p) + 1u; // p >= 0
    if (p < 0 || !std::has_single_bit(next))
        return 0;
    const int m = std::countr_zero(next);
    return m >= 4 && m <= kMaxLowBits ? m : 0;
}

double Theory::hitChance(std::int32_t p) {
    return static_cast<double>(hits(p)) / RandomSource::kRange;
}

double Theory::chanceOfAnyHit(double q, std::int64_t n) {
    return q >= 1.0 ? 1.0 : -std::expm1(static_cast<double>(n) * std::log1p(-q));
}

TheoryValues Theory::at(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N) {
    TheoryValues v;
    v.q = hitChance(p);
    v.P = chanceOfAnyHit(v.q, 2 * RunParameters::blockLength(k));
    if (N > h && v.P > 0)
        v.Nres = (static_cast<double>(N) - h) / (static_cast<double>(h) - 1.0 + 1.0 / v.P);
    v.steps = static_cast<double>(N) + v.Nres * (static_cast<double>(h) + 1.0);
    v.throughput = N == 0 ? 1.0 : static_cast<double>(N) / v.steps;
    // N / steps with Nres = N / (h - 1 + 1 / P) as N grows.
    v.limit = (1.0 + (h - 1.0) * v.P) / (1.0 + 2.0 * h * v.P);
    return v;
}

} // namespace ulvamir
