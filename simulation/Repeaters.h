// The two stations' storage-repeaters of a run, written by the worker, read by the window.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Station.h"
#include "StorageRepeater.h"

namespace ulvamir {

// The run's own state, not a display: the protocol pushes into and repeats from these. One
// lock guards both; every change moves the station's version on, so a reader (the window's
// repeater grids) knows when to repaint, and reads the rows it paints under the lock. Both
// sides hold the lock only for one change or one row, so the lock is a spin lock: taking
// and letting go of it costs the worker one atomic exchange and one store per step.
class Repeaters {
public:
    // Row count and version of one station's repeater, read together.
    struct View {
        std::int32_t rows = 1;
        std::uint64_t version = 0;
    };

    Repeaters();

    // Both repeaters empty, with rows rows each (a count below 1 gives 1 row).
    void reset(std::int32_t rows);
    // A normal step: A's new data field into A's repeater, B's into B's (the oldest dropped).
    void push(std::u16string_view a, std::u16string_view b);
    // A repetition: each repeater's oldest entry is taken out and stored again as its newest;
    // the entries are copied into a and b.
    void rotate(std::u16string& a, std::u16string& b);

    View view(Station station) const;
    // Row r of a station's repeater, 0 the oldest; a row never written or out of range is empty.
    std::u16string row(Station station, std::int32_t r) const;
    // Every row, oldest first (for small repeaters: tests and checks).
    std::vector<std::u16string> rows(Station station) const;
    // Slots the repeater actually stores (memory checks).
    std::size_t storedSlots(Station station) const;

private:
    class Lock;

    mutable std::atomic<bool> locked_{false};
    std::array<StorageRepeater, 2> repeaters_;
    std::array<std::uint64_t, 2> versions_{0, 0};
};

} // namespace ulvamir
