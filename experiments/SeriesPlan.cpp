// A series of runs: the grid k x p x h x N of points, R runs per point, and the first seed.
#include "SeriesPlan.h"

namespace ulvamir {

RunParameters SeriesPoint::parameters() const {
    return RunParameters::validate(N, k, p, h);
}

std::vector<SeriesPoint> SeriesPlan::points() const {
    std::vector<SeriesPoint> result;
    result.reserve(static_cast<std::size_t>(pointCount()));
    for (const std::int32_t kv : k)
        for (const std::int32_t pv : p)
            for (const std::int32_t hv : h)
                for (const std::int32_t Nv : N)
                    result.push_back(SeriesPoint{kv, pv, hv, Nv});
    return result;
}

SeriesPoint SeriesPlan::point(std::int64_t index) const {
    const auto at = [&index](const std::vector<std::int32_t>& list) {
        const auto size = static_cast<std::int64_t>(list.size());
        const std::int32_t value = list[static_cast<std::size_t>(index % size)];
        index /= size;
        return value;
    };
    SeriesPoint point;
    point.N = at(N);
    point.h = at(h);
    point.p = at(p);
    point.k = at(k);
    return point;
}

std::int64_t SeriesPlan::pointCount() const {
    return static_cast<std::int64_t>(k.size()) * static_cast<std::int64_t>(p.size()) *
           static_cast<std::int64_t>(h.size()) * static_cast<std::int64_t>(N.size());
}

std::int64_t SeriesPlan::totalRuns() const {
    return pointCount() * runs;
}

std::uint32_t SeriesPlan::seedOfRun(std::int64_t i) const {
    return seed + static_cast<std::uint32_t>(static_cast<std::uint64_t>(i));
}

} // namespace ulvamir
