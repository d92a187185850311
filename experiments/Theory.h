// The protocol's expected values for one series point (derived in docs/theory.md).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ulvamir {

struct TheoryValues {
    double q = 0;          // chance that one position is hit: hits(p) / 32768
    double P = 0;          // chance that a clean normal step starts an episode
    double Nres = 0;       // expected re-request episodes
    double steps = 0;      // expected loop steps: N + Nres (h + 1)
    double throughput = 0; // expected N / steps (1 when N = 0: nothing was slowed down)
};

class Theory {
public:
    // The ten error parameters the simulator offers, with the bit-error figure of the
    // correspondence table for each ("10^-2" for 99 ... "10^-5" for 99999).
    static constexpr std::array<std::int32_t, 10> kOfferedP{99,   199,  499,   999,   1999,
                                                            4999, 9999, 19999, 49999, 99999};

    // Count of generator values 0..32767 whose residue passes the error test for p (p >= 0).
    static std::int32_t hits(std::int32_t p);
    // The correspondence table's figure for an offered p ("10^-2", "5*10^-3", ...), else none.
    static std::optional<std::string> bitErrorFigure(std::int32_t p);
    // The figure as a number (0.01, 0.005, ...) for an offered p, else none.
    static std::optional<double> bitErrorRate(std::int32_t p);

    // Expected values for one point (validated parameters: k 5..50, N >= 0, p >= 0, h >= 1).
    static TheoryValues at(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N);
};

} // namespace ulvamir
