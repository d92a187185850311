// The draws of one block's error pass, asked only whether any of them hits.
#pragma once

#include <cstdint>
#include <vector>

#include "HitRule.h"
#include "RandomSource.h"

namespace ulvamir {

// A pass makes `draws` generator draws, one per character tested. A display-free run only
// needs to know whether any of them hits: the states of the pass are s * a_i + c_i from the
// state s at its start, independent of each other, so they are tested in any order until the
// first hit, and the generator then jumps over the whole pass.
class PassDraws {
public:
    PassDraws(std::int32_t p, std::int64_t draws);

    // Whether any draw of a pass starting from `state` hits.
    bool anyHit(std::uint32_t state) const {
        for (const RandomSource::Jump& j : steps_)
            if (rule_.hit(RandomSource::output(j.apply(state))))
                return true;
        return false;
    }
    // The state after one pass.
    std::uint32_t after(std::uint32_t state) const { return pass_.apply(state); }
    // The jump over `passes` whole passes.
    RandomSource::Jump over(std::int64_t passes) const {
        return RandomSource::jump(static_cast<std::uint64_t>(passes) *
                                  static_cast<std::uint64_t>(draws_));
    }
    std::int64_t draws() const { return draws_; }
    bool canHit() const { return rule_.count() != 0; }
    const HitRule& rule() const { return rule_; }

private:
    HitRule rule_;
    std::int64_t draws_;
    std::vector<RandomSource::Jump> steps_; // steps_[i]: i + 1 draws from the pass's start
    RandomSource::Jump pass_;
};

} // namespace ulvamir
