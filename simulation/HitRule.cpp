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
    for (int r = 0; r < RandomSource::kRange; ++r)
        if (hits(r, p)) {
            bits_[static_cast<unsigned>(r) >> 6] |= std::uint64_t{1} << (r & 63);
            ++count_;
        }
}

} // namespace ulvamir
