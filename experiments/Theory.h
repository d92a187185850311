// The channel's figures every protocol's theory starts from: hits, chances, offered errors.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "OfferedErrors.h"

namespace ulvamir {

struct TheoryValues {
    double q = 0;          // chance that one position is hit: hits(p) / 32768
    double P = 0;          // chance that a clean normal step starts an episode
    double Nres = 0;       // expected re-request episodes
    double steps = 0;      // expected loop steps: N + Nres (h + 1)
    double throughput = 0; // expected N / steps (1 when N = 0: nothing was slowed down)
    double limit = 0;      // the throughput's limit as N grows without bound
};

class Theory {
public:
    // The error parameters the simulator offers (OfferedErrors), in their table's order.
    static constexpr auto kOfferedP = OfferedErrors::values();

    // Count of generator values 0..32767 that hit for p (p >= 0), by the hit rule.
    static std::int32_t hits(std::int32_t p);
    // The correspondence table's figure for an offered p ("10^-2", "5*10^-3", ...), else none.
    static std::optional<std::string> bitErrorFigure(std::int32_t p);
    // The figure as a number (0.01, 0.005, ...) for an offered p, else none.
    static std::optional<double> bitErrorRate(std::int32_t p);

    // When p + 1 is a power of two 2^m with 4 <= m <= kMaxLowBits, a draw hits by its m
    // lowest bits alone, and the generator repeats bit j of its state every 2^(j + 1) draws:
    // the hits are then not independent and measurements can stray from theory by more than
    // chance allows, the classic protocols' at p = 15 by 5 to 20% (docs/theory.md, sections 5
    // and 7). Returns m, else 0 (p <= 7: every draw hits; larger powers bring in bits whose
    // period is long enough not to matter).
    static constexpr int kMaxLowBits = 10;
    static int lowBits(std::int32_t p);

    // The chance q that one character is hit: hits(p) / 32768.
    static double hitChance(std::int32_t p);
    // 1 - (1 - q)^n: the chance that any of n characters is hit, small values kept exact.
    static double chanceOfAnyHit(double q, std::int64_t n);
};

} // namespace ulvamir
