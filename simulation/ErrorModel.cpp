// Injection of transmission errors into the two blocks of a normal step.
//
// The pass is worked out in two stages instead of position by position. First every draw of
// a chunk of positions is made, each straight from the state the chunk starts with (the n-th
// state after s is a_n * s + c_n, from a table made at compile time), and its hit goes into a bit
// mask per block: the draws do not wait on each other and no branch depends on a hit. Then the
// flags are applied to the two masks. Position by position, a flag set before the chunk silences
// its own block for the whole chunk and lets every hit of the other block count; with both
// flags clear, the first hit decides: if it falls on A's block (A is tested first at each
// position, so a tie goes to A), errB is set at once, B's block can no longer be marked and
// every later hit on A's block counts, so A gets all its hits and B none; the same the other
// way round. So a pass marks all the hits of one block or none, and sets one flag.
#include "ErrorModel.h"

#include <bit>

#include "HitRule.h"

namespace ulvamir {

namespace {

// The jumps that take the generator's state 0..2 * 64 draws ahead.
struct Leaps {
    std::array<RandomSource::Jump, 129> jump{};
    constexpr Leaps() {
        for (std::size_t n = 1; n < jump.size(); ++n)
            jump[n] = jump[n - 1].oneMore();
    }
};

constexpr Leaps kLeaps;

std::size_t output(std::uint32_t state) {
    return static_cast<std::size_t>(RandomSource::output(state));
}

// Marks the positions of a chunk of count positions whose bits are set; the mask holds the
// first position in its highest bit (bit count - 1), the last in bit 0.
void markAll(char16_t* block, std::size_t count, std::uint64_t marks) {
    while (marks != 0) {
        block[count - 1 - static_cast<std::size_t>(std::countr_zero(marks))] = u'*';
        marks &= marks - 1;
    }
}

} // namespace

ErrorModel::ErrorModel(std::int32_t p) {
    for (int r = 0; r < RandomSource::kRange; ++r)
        hits_[static_cast<std::size_t>(r)] = HitRule::hits(r, p) ? 1 : 0;
}

int ErrorModel::hitCount() const {
    int count = 0;
    for (const std::uint8_t h : hits_)
        count += h;
    return count;
}

void ErrorModel::pass(RandomSource& random, std::u16string& blockA, std::u16string& blockB,
                      bool& errA, bool& errB) const {
    pass(random, blockA.data(), blockB.data(), blockA.size(), errA, errB);
}

void ErrorModel::pass(RandomSource& random, char16_t* a, char16_t* b, std::size_t length,
                      bool& errA, bool& errB) const {
    bool inErrorA = errA, inErrorB = errB;
    std::uint32_t state = random.state();
    for (std::size_t base = 0; base < length; base += kChunk) {
        const std::size_t count = std::min(kChunk, length - base);
        // Position j of the chunk lands in bit count - 1 - j: the first position is the
        // highest bit, so the first hit is the highest set bit.
        std::uint64_t hitsA = 0, hitsB = 0;
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint32_t stateA = kLeaps.jump[2 * j + 1].apply(state);
            const std::uint32_t stateB = kLeaps.jump[2 * j + 2].apply(state);
            hitsA = (hitsA << 1) | hits_[output(stateA)];
            hitsB = (hitsB << 1) | hits_[output(stateB)];
        }
        state = kLeaps.jump[2 * count].apply(state);

        if (!inErrorA && !inErrorB && (hitsA | hitsB) != 0) {
            // The first hit decides; a tie at one position goes to A, tested first.
            if (std::bit_width(hitsA) >= std::bit_width(hitsB)) {
                inErrorB = true;
                hitsB = 0;
            } else {
                inErrorA = true;
                hitsA = 0;
            }
            markAll(a + base, count, hitsA);
            markAll(b + base, count, hitsB);
        } else if (inErrorA != inErrorB) {
            // One direction already in error: only the other block's hits count.
            markAll(inErrorA ? b + base : a + base, count, inErrorA ? hitsB : hitsA);
        }
    }
    random.setState(state);
    errA = inErrorA;
    errB = inErrorB;
}

} // namespace ulvamir
