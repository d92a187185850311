// The protocol's expected values for one series point (derived in docs/theory.md).
//
// q = hits(p) / 32768 is the chance that one position is hit; a clean normal step makes
// 2 (k + 5) tests, so it starts an episode with chance P = 1 - (1 - q)^(2 (k + 5)). An
// episode takes h new blocks (the erroring one and h - 1 blocking steps) and h + 1 extra loop
// steps (h repetitions and the return). Only the first N - h blocks can carry errors, and the
// blocks between episodes form a geometric run of mean (1 - P) / P, so one renewal cycle takes
// h - 1 + 1 / P blocks on average: Nres = (N - h) / (h - 1 + 1 / P), steps = N + Nres (h + 1).
#include "Theory.h"

#include <algorithm>
#include <cmath>

#include "RandomSource.h"

namespace ulvamir {

namespace {
struct Figure {
    std::int32_t p;
    const char* text;
    double rate;
};
constexpr std::array<Figure, 10> kFigures{{{99, "10^-2", 1e-2},
                                           {199, "5*10^-3", 5e-3},
                                           {499, "2*10^-3", 2e-3},
                                           {999, "10^-3", 1e-3},
                                           {1999, "5*10^-4", 5e-4},
                                           {4999, "2*10^-4", 2e-4},
                                           {9999, "10^-4", 1e-4},
                                           {19999, "5*10^-5", 5e-5},
                                           {49999, "2*10^-5", 2e-5},
                                           {99999, "10^-5", 1e-5}}};
} // namespace

std::int32_t Theory::hits(std::int32_t p) {
    if (p < 0)
        return 0;
    // In every span of p + 1 values the last min(8, p + 1) residues hit.
    const std::int64_t span = std::int64_t{p} + 1;
    const std::int64_t perSpan = std::min<std::int64_t>(8, span);
    const std::int64_t whole = RandomSource::kRange / span;
    const std::int64_t rest = RandomSource::kRange % span; // residues 0..rest-1 of a last span
    const std::int64_t first = span - perSpan;             // the first hitting residue
    const std::int64_t inRest = std::max<std::int64_t>(0, rest - first);
    return static_cast<std::int32_t>(whole * perSpan + inRest);
}

std::optional<std::string> Theory::bitErrorFigure(std::int32_t p) {
    for (const Figure& f : kFigures)
        if (f.p == p)
            return std::string(f.text);
    return std::nullopt;
}

std::optional<double> Theory::bitErrorRate(std::int32_t p) {
    for (const Figure& f : kFigures)
        if (f.p == p)
            return f.rate;
    return std::nullopt;
}

TheoryValues Theory::at(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N) {
    TheoryValues v;
    v.q = static_cast<double>(hits(p)) / RandomSource::kRange;
    const double tests = 2.0 * (static_cast<double>(k) + 5.0);
    // 1 - (1 - q)^n without losing the small values to rounding.
    v.P = v.q >= 1.0 ? 1.0 : -std::expm1(tests * std::log1p(-v.q));
    if (N > h && v.P > 0)
        v.Nres = (static_cast<double>(N) - h) / (static_cast<double>(h) - 1.0 + 1.0 / v.P);
    v.steps = static_cast<double>(N) + v.Nres * (static_cast<double>(h) + 1.0);
    v.throughput = N == 0 ? 1.0 : static_cast<double>(N) / v.steps;
    return v;
}

} // namespace ulvamir
