// The rule that decides whether a generator draw hits a character, as a table for one p.
#include "HitRule.h"

namespace ulvamir {

std::int32_t HitRule::countFor(std::int32_t p) {
    // Every whole span of p + 1 values holds min(8, p + 1) hitting residues, the last ones of
    // the span; the partial span at the end holds those of its residues that reach p - 7.
    const std::int64_t span = std::int64_t{p} + 1;
    const std::int64_t perSpan = std::min<std::int64_t>(8, span);
    const std::int64_t whole = RandomSource::kRange / span;
    const std::int64_t rest = RandomSource::kRange % span;
    const std::int64_t inRest = std::max<std::int64_t>(0, rest - (span - perSpan));
    return static_cast<std::int32_t>(whole * perSpan + inRest);
}

HitRule::HitRule(std::int32_t p) {
    // Span by span, as countFor counts: in the span starting at `start` the values from
    // start + max(0, p - 7) to start + p hit. Testing every value with a 64-bit remainder
    // cost more than a short display-free run, which makes a table for its own p.
    const std::int64_t span = std::int64_t{p} + 1;
    const std::int64_t firstHit = std::max<std::int64_t>(0, std::int64_t{p} - 7);
    for (std::int64_t start = 0; start + firstHit < RandomSource::kRange; start += span) {
        const std::int64_t last = std::min<std::int64_t>(start + p, RandomSource::kRange - 1);
        for (std::int64_t r = start + firstHit; r <= last; ++r) {
            bits_[static_cast<std::size_t>(r >> 6)] |= std::uint64_t{1} << (r & 63);
            ++count_;
        }
    }
}

} // namespace ulvamir
