// The error parameters the simulator offers, each with the bit-error figure it stands for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ulvamir {

struct OfferedError {
    std::int32_t p;     // the error parameter
    const char* figure; // the correspondence table's figure: "10^-2", "5*10^-3", ...
    double rate;        // the same figure as a number: 0.01, 0.005, ...
};

// The one table of offered values: the window's list and correspondence table, the default
// of a series, the theory's bit-error figures and the help texts all come from here.
class OfferedErrors {
public:
    static constexpr std::array<OfferedError, 10> kTable{{{99, "10^-2", 1e-2},
                                                          {199, "5*10^-3", 5e-3},
                                                          {499, "2*10^-3", 2e-3},
                                                          {999, "10^-3", 1e-3},
                                                          {1999, "5*10^-4", 5e-4},
                                                          {4999, "2*10^-4", 2e-4},
                                                          {9999, "10^-4", 1e-4},
                                                          {19999, "5*10^-5", 5e-5},
                                                          {49999, "2*10^-5", 2e-5},
                                                          {99999, "10^-5", 1e-5}}};

    // The offered p values in table order.
    static constexpr std::array<std::int32_t, kTable.size()> values() {
        std::array<std::int32_t, kTable.size()> result{};
        for (std::size_t i = 0; i < kTable.size(); ++i)
            result[i] = kTable[i].p;
        return result;
    }
    // The row of an offered p, or nullptr.
    static constexpr const OfferedError* find(std::int32_t p) {
        for (const OfferedError& row : kTable)
            if (row.p == p)
                return &row;
        return nullptr;
    }
};

} // namespace ulvamir
