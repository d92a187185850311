// The rule that decides whether a generator draw hits a character, as a table for one p.
#include "HitRule.h"

namespace ulvamir {

HitRule::HitRule(std::int32_t p) {
    for (int r = 0; r < RandomSource::kRange; ++r)
        if (hits(r, p)) {
            bits_[static_cast<unsigned>(r) >> 6] |= std::uint64_t{1} << (r & 63);
            ++count_;
        }
}

} // namespace ulvamir
