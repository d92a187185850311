// A series of runs: the grid protocol x k x p x h x N of points, R runs per point, the first seed.
#pragma once

#include <cstdint>
#include <vector>

#include "OfferedErrors.h"
#include "ProtocolRegistry.h"
#include "RunParameters.h"

namespace ulvamir {

struct SeriesPoint {
    std::int32_t k = RunDefaults::kK, p = RunDefaults::kP, h = RunDefaults::kH, N = RunDefaults::kN;
    const Protocol* protocol = &ProtocolRegistry::standard();
    RunParameters parameters() const; // {N, k, p, h}; throws ParameterError outside the limits
    friend bool operator==(const SeriesPoint&, const SeriesPoint&) = default;
};

struct SeriesPlan {
    static constexpr auto kOfferedP = OfferedErrors::values();
    std::vector<std::int32_t> k{RunDefaults::kK};
    std::vector<std::int32_t> N{RunDefaults::kN};
    std::vector<std::int32_t> p{kOfferedP.begin(), kOfferedP.end()}; // the offered values
    std::vector<std::int32_t> h{RunDefaults::kH};
    std::vector<const Protocol*> protocols{&ProtocolRegistry::standard()};
    std::int64_t runs = 10; // R >= 1
    std::uint32_t seed = 1; // run i (0-based) of every point uses seed + i (mod 2^32)

    static constexpr std::int64_t kMaxTotalRuns = 1000000;
    static constexpr std::int64_t kMaxSeed = 4294967295; // seeds are 32-bit

    // Points in output order: protocol outermost, then k, then p, then h, then N innermost
    // (the order of the list values as given, duplicates kept).
    std::vector<SeriesPoint> points() const;
    SeriesPoint point(std::int64_t index) const; // points()[index], without building the list
    std::int64_t pointCount() const;
    std::int64_t totalRuns() const; // pointCount * runs
    std::uint32_t seedOfRun(std::int64_t i) const;
};

} // namespace ulvamir
