// What the classic ARQ runs share: the one-way channel, its draws and its limits.
#include "ClassicRun.h"

#include "ClassicTheory.h"
#include "RunDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace ulvamir {

// The channel runs one direction only, so a pass covers one block's k + 5 draws. The chunk and the
// streak limit follow from that pass and are computed once per parameter point.
ClassicRun::ClassicRun(const RunParameters& params, const Protocol& protocol)
    : params_(params), protocol_(protocol),
      pass_(params.p(), RunParameters::blockLength(params.k())),
      chunk_(RunDriver::chunkFor(pass_.draws())),
      streakLimit_(streakLimit(ClassicTheory::blockHitChance(params.k(), params.p()))) {}

RunRefusal ClassicRun::refusal(const RunParameters& params, TheoryOf theory) {
    if (params.N() == 0)
        return {}; // nothing to send: the run takes no step
    // The clean chance is checked before the theory is asked for, because with such parameters the
    // theory's sum would not end.
    const double clean = 1.0 - ClassicTheory::blockHitChance(params.k(), params.p());
    if (clean < kMinCleanChance)
        return {RunRefusal::Reason::BlocksNeverGetThrough, clean, kMinCleanChance};
    const double steps = theory(params.k(), params.p(), params.h(), params.N()).steps;
    if (steps > kMaxExpectedSteps)
        return {RunRefusal::Reason::TooManySteps, steps, kMaxExpectedSteps};
    return {};
}

std::int64_t ClassicRun::streakLimit(double blockHit) {
    if (blockHit >= 1.0)
        return 1; // every transmission is hit: the first hit tells
    if (blockHit <= 0.0)
        return std::numeric_limits<std::int64_t>::max();
    // This is the smallest L with P1^L <= 2^-kStreakBits, taken from L >= kStreakBits ln 2 / -ln
    // P1. For example, P1 = 0.5 gives L = 100, since 0.5^100 = 2^-100.
    const double limit = std::ceil(kStreakBits * std::log(2.0) / -std::log(blockHit));
    // Values at the edge of the int64 range cannot be converted. They become the largest count
    // instead, a streak that is never reached.
    return limit >= 9e18 ? std::numeric_limits<std::int64_t>::max()
                         : static_cast<std::int64_t>(limit);
}

void ClassicRun::endless(std::uint32_t seed) const {
    char text[400];
    // %.*s prints exactly the id's size characters, so the id needs no terminator. Text longer
    // than the buffer is cut off.
    std::snprintf(text, sizeof text,
                  "%.*s at k = %d, p = %d, h = %d, N = %d, seed %u: the run would never end: "
                  "%lld transmissions in a row were hit, a chance below 2^-%d for independent "
                  "draws (a block is hit with chance %.4g), so the generator's draws are caught "
                  "in a cycle that always hits",
                  static_cast<int>(protocol_.id.size()), protocol_.id.data(), params_.k(),
                  params_.p(), params_.h(), params_.N(), seed, static_cast<long long>(streakLimit_),
                  kStreakBits, ClassicTheory::blockHitChance(params_.k(), params_.p()));
    throw std::runtime_error(text);
}

} // namespace ulvamir
