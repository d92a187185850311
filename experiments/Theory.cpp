// The channel's figures every protocol's theory starts from: hits, chances, offered errors.
#include "Theory.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "HitRule.h"
#include "RandomSource.h"

namespace ulvamir {

// A negative p has no hits at all, so its hit chance is 0.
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

// Worked values: p = 15 gives next = 16 = 2^4, so 4; p = 7 gives m = 3, below 4, so 0; p = 2047
// gives m = 11, above kMaxLowBits, so 0.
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

// Going through log1p and expm1 keeps tiny results exact: q = 1e-9, n = 1000 gives about 1e-6. The
// guard is needed because at q = 1 with n = 0 the product would be 0 times -inf, which is NaN.
double Theory::chanceOfAnyHit(double q, std::int64_t n) {
    return q >= 1.0 ? 1.0 : -std::expm1(static_cast<double>(n) * std::log1p(-q));
}

} // namespace ulvamir
