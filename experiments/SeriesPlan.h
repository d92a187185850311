// A series of runs: the grid k x p x h x N of points, R runs per point, and the first seed.
#pragma once

#include <cstdint>
#include <vector>

#include "RunParameters.h"

namespace ulvamir {

struct SeriesPoint {
    std::int32_t k = 5, p = 99, h = 3, N = 3000;
    RunParameters parameters() const; // {N, k, p, h}; throws ParameterError outside the limits
    friend bool operator==(const SeriesPoint&, const SeriesPoint&) = default;
};

struct SeriesPlan {
    std::vector<std::int32_t> k{5};
    std::vector<std::int32_t> N{3000};
    std::vector<std::int32_t> p{99, 199, 499, 999, 1999, 4999, 9999, 19999, 49999, 99999};
    std::vector<std::int32_t> h{3};
    std::int64_t runs = 10; // R >= 1
    std::uint32_t seed = 1; // run i (0-based) of every point uses seed + i (mod 2^32)

    static constexpr std::int64_t kMaxTotalRuns = 1000000;

    // Points in output order: k outermost, then p, then h, then N innermost (the order of
    // the list values as given, duplicates kept).
    std::vector<SeriesPoint> points() const;
    SeriesPoint point(std::int64_t index) const; // points()[index], without building the list
    std::int64_t pointCount() const;
    std::int64_t totalRuns() const; // pointCount * runs
    std::uint32_t seedOfRun(std::int64_t i) const;
};

} // namespace ulvamir
