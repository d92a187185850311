// What the three classic ARQ runs share: the one-way channel, its draws and its limits.
#include "ClassicRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ulvamir {

namespace {
// About this many draws between two looks at the cancel flag.
constexpr std::int64_t kDrawsPerChunk = std::int64_t{1} << 21;

std::string shortReal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2g", value);
    return buffer;
}
} // namespace

ClassicRun::ClassicRun(const RunParameters& params)
    : params_(params), pass_(params.p(), std::int64_t{params.k()} + 5),
      chunk_(std::max<std::int64_t>(kDrawsPerChunk / pass_.draws(), 1)) {}

double ClassicRun::blockHitChance(std::int32_t k, std::int32_t p) {
    return Theory::chanceOfAnyHit(Theory::hitChance(p), std::int64_t{k} + 5);
}

std::string ClassicRun::refusal(const RunParameters& params, TheoryOf theory) {
    const double clean = 1.0 - blockHitChance(params.k(), params.p());
    if (params.N() > 0 && clean < kMinCleanChance)
        return "at k = " + std::to_string(params.k()) + ", p = " + std::to_string(params.p()) +
               " a block gets through with a chance of " + shortReal(clean) + ", below the " +
               shortReal(kMinCleanChance) + " a run needs to end";
    const double expectedSteps = theory(params.k(), params.p(), params.h(), params.N()).steps;
    if (expectedSteps > kMaxExpectedSteps)
        return "at k = " + std::to_string(params.k()) + ", p = " + std::to_string(params.p()) +
               ", h = " + std::to_string(params.h()) + ", N = " + std::to_string(params.N()) +
               " a run would take about " + shortReal(expectedSteps) + " steps, more than the " +
               shortReal(kMaxExpectedSteps) + " allowed";
    return {};
}

TheoryValues ClassicRun::base(std::int32_t k, std::int32_t p, std::int32_t) {
    TheoryValues v;
    v.q = Theory::hitChance(p);
    v.P = Theory::chanceOfAnyHit(v.q, std::int64_t{k} + 5);
    return v;
}

void ClassicRun::finish(TheoryValues& v, std::int32_t N) {
    v.throughput = N == 0 ? 1.0 : static_cast<double>(N) / v.steps;
}

} // namespace ulvamir
