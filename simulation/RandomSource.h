// The random source of the error model: a 32-bit linear congruential generator.
#pragma once

#include <cstdint>

namespace ulvamir {

// Yields integers uniformly in 0..32767: state = state * 22695477 + 1 (mod 2^32), output
// (state >> 16) & 0x7FFF. Seeding sets the state and throws one value away.
class RandomSource {
public:
    static constexpr int kRange = 32768;

    void seed(std::uint32_t value) {
        state_ = value;
        next();
    }
    int next() {
        state_ = state_ * kMultiplier + 1u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    // Two draws in a row. Both states come from the current one, so the two multiplications
    // do not wait on each other: state * a^2 + (a + 1) is two steps of state * a + 1.
    void nextTwo(int& first, int& second) {
        const std::uint32_t one = state_ * kMultiplier + 1u;
        state_ = state_ * (kMultiplier * kMultiplier) + (kMultiplier + 1u);
        first = static_cast<int>((one >> 16) & 0x7FFFu);
        second = static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    std::uint32_t state() const { return state_; }
    // Sets the state as it stands after some draws were made elsewhere (no draw thrown away).
    void setState(std::uint32_t state) { state_ = state; }

    // The calendar time in seconds, the seed of a run unless one is injected.
    static std::uint32_t timeSeed();

    static constexpr std::uint32_t kMultiplier = 22695477u;

private:
    std::uint32_t state_ = 0;
};

} // namespace ulvamir
