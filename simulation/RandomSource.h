// The random source of the error model: a 32-bit linear congruential generator.
#pragma once

#include <cstdint>

namespace ulvamir {

// Yields integers uniformly in 0..32767: state = state * 22695477 + 1 (mod 2^32), output
// (state >> 16) & 0x7FFF. Seeding sets the state and throws one value away. Every user of the
// generator (the full engine, the display-free runs) steps and jumps it through this class, so
// the generator is defined here only.
class RandomSource {
public:
    static constexpr int kRange = 32768;
    static constexpr std::uint32_t kMultiplier = 22695477u;
    static constexpr std::uint32_t kIncrement = 1u;

    // The generator n draws ahead is an affine map of the state: s -> s * mul + add (mod 2^32).
    struct Jump {
        std::uint32_t mul = 1, add = 0; // the identity: no draw
        constexpr std::uint32_t apply(std::uint32_t s) const { return s * mul + add; }
        // This jump followed by one more draw.
        constexpr Jump oneMore() const {
            return Jump{mul * kMultiplier, add * kMultiplier + kIncrement};
        }
        friend constexpr bool operator==(const Jump&, const Jump&) = default;
    };

    // The jump over `draws` draws, by square-and-multiply on the affine map.
    static constexpr Jump jump(std::uint64_t draws) {
        Jump result;
        Jump power{kMultiplier, kIncrement};
        while (draws != 0) {
            if (draws & 1u)
                result = Jump{result.mul * power.mul, result.add * power.mul + power.add};
            power = Jump{power.mul * power.mul, power.add * power.mul + power.add};
            draws >>= 1;
        }
        return result;
    }
    // The value a draw yields when it leaves the generator in `state`.
    static constexpr int output(std::uint32_t state) {
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }
    // The state right after seeding with `value` (the one value thrown away).
    static constexpr std::uint32_t seededState(std::uint32_t value) {
        return value * kMultiplier + kIncrement;
    }

    void seed(std::uint32_t value) { state_ = seededState(value); }
    int next() {
        state_ = state_ * kMultiplier + kIncrement;
        return output(state_);
    }
    // Two draws in a row. Both states come from the current one, so the two multiplications
    // do not wait on each other.
    void nextTwo(int& first, int& second) {
        static constexpr Jump kTwo = jump(2);
        const std::uint32_t one = state_ * kMultiplier + kIncrement;
        state_ = kTwo.apply(state_);
        first = output(one);
        second = output(state_);
    }
    // Moves the generator over `draws` draws without computing them.
    void skip(std::uint64_t draws) { state_ = jump(draws).apply(state_); }
    std::uint32_t state() const { return state_; }
    // Sets the state as it stands after some draws were made elsewhere (no draw thrown away).
    void setState(std::uint32_t state) { state_ = state; }

    // The calendar time in seconds, the seed of a run unless one is injected.
    static std::uint32_t timeSeed();

private:
    std::uint32_t state_ = 0;
};

} // namespace ulvamir
