// What the three classic ARQ runs share: the one-way channel, its draws and its limits.
#include "ClassicRun.h"

#include <algorithm>
#include <cmath>

namespace ulvamir {

namespace {
// About this many draws between two looks at the cancel flag.
constexpr std::int64_t kDrawsPerChunk = std::int64_t{1} << 21;

} // namespace

ClassicRun::ClassicRun(const RunParameters& params)
    : params_(params), pass_(params.p(), RunParameters::blockLength(params.k())),
      chunk_(std::max<std::int64_t>(kDrawsPerChunk / pass_.draws(), 1)) {}

double ClassicRun::blockHitChance(std::int32_t k, std::int32_t p) {
    return Theory::chanceOfAnyHit(Theory::hitChance(p), RunParameters::blockLength(k));
}

RunRefusal ClassicRun::refusal(const RunParameters& params) {
    const double clean = 1.0 - blockHitChance(params.k(), params.p());
    if (params.N() > 0 && clean < kMinCleanChance)
        return {RunRefusal::Reason::BlocksNeverGetThrough, clean, kMinCleanChance};
    const double steps = (params.h() + 1.0) * params.N() / clean;
    if (params.N() > 0 && steps > kMaxExpectedSteps)
        return {RunRefusal::Reason::TooManySteps, steps, kMaxExpectedSteps};
    return {};
}

TheoryValues ClassicRun::base(std::int32_t k, std::int32_t p, std::int32_t) {
    TheoryValues v;
    v.q = Theory::hitChance(p);
    v.P = Theory::chanceOfAnyHit(v.q, RunParameters::blockLength(k));
    return v;
}

void ClassicRun::finish(TheoryValues& v, std::int32_t N) {
    v.throughput = N == 0 ? 1.0 : static_cast<double>(N) / v.steps;
}

} // namespace ulvamir
