// Injection of transmission errors into the two blocks of a normal step.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "RandomSource.h"

namespace ulvamir {

class ErrorModel {
public:
    // p must not be negative (p = -1 would divide by zero).
    explicit ErrorModel(std::int32_t p);

    // Whether a draw r (0..32767) hits by the hit rule (HitRule), answered from a byte table
    // made once per run.
    bool hit(int r) const { return hits_[static_cast<std::size_t>(r)] != 0; }

    // Number of the generator's 32768 outputs that hit.
    int hitCount() const;

    // The error pass of one normal step over two blocks of the same length (header, data,
    // check). At each position a draw for A's block, then one for B's, whatever the flags: a
    // hit on A's block marks it with "*" and sets errB unless errA is set; a hit on B's block
    // marks it and sets errA unless errB is set.
    void pass(RandomSource& random, std::u16string& blockA, std::u16string& blockB, bool& errA,
              bool& errB) const;
    void pass(RandomSource& random, char16_t* blockA, char16_t* blockB, std::size_t length,
              bool& errA, bool& errB) const;

private:
    // Positions handled together: their draws fill one 64-bit hit mask per block.
    static constexpr std::size_t kChunk = 64;

    std::array<std::uint8_t, RandomSource::kRange> hits_{}; // 1 where a draw hits
};

} // namespace ulvamir
