// The rule that decides whether a generator draw hits a character, as a table for one p.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "RandomSource.h"

namespace ulvamir {

// A draw r (0..32767) hits when r mod (p + 1) >= p - 7, computed in 64 bits so that
// p = 2147483647 gives the exact result (p must not be negative: p = -1 would divide by zero).
// In every span of p + 1 values the last min(8, p + 1) hit. An object answers the rule for
// one p from a bit table made once.
class HitRule {
public:
    // The largest p whose rule any draw meets (r = 32767 with p - 7 = 32767): from the next p
    // on no character is ever hit, whatever k.
    static constexpr std::int32_t kLargestHittingP = RandomSource::kRange - 1 + 7;

    static constexpr bool hits(int r, std::int32_t p) {
        const std::int64_t wide = p;
        return r % (wide + 1) >= wide - 7;
    }

    // How many of the generator's 32768 values hit for p >= 0, counted from the rule span by
    // span instead of value by value (a series asks it for every point).
    static std::int32_t countFor(std::int32_t p);

    explicit HitRule(std::int32_t p);

    bool hit(int r) const {
        const auto u = static_cast<unsigned>(r);
        return (bits_[u >> 6] >> (u & 63u)) & 1u;
    }
    // How many of the generator's 32768 values hit.
    int count() const { return count_; }
    // The chance that one draw hits: count() / 32768.
    double chance() const { return static_cast<double>(count_) / RandomSource::kRange; }

private:
    std::array<std::uint64_t, RandomSource::kRange / 64> bits_{};
    int count_ = 0;
};

} // namespace ulvamir
