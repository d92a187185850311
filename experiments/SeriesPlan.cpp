// A series of runs: the grid protocol x k x p x h x N of points, R runs per point, the first seed.
#include "SeriesPlan.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace ulvamir {

RunParameters SeriesPoint::parameters() const {
    return RunParameters::validate(N, k, p, h);
}

TheoryValues SeriesPoint::theory() const {
    return protocol->theoryAt(k, p, h, N, values);
}

const std::int32_t* SeriesPoint::value(const ProtocolParameter& parameter) const {
    for (std::size_t i = 0; i < protocol->parameters.size() && i < ProtocolValues::kMost; ++i)
        if (protocol->parameters[i].name == parameter.name)
            return &values.values[i];
    return nullptr;
}

std::int32_t* SeriesPoint::value(const ProtocolParameter& parameter) {
    return const_cast<std::int32_t*>(std::as_const(*this).value(parameter));
}

const std::vector<std::int32_t>& SeriesPlan::listOf(const ProtocolParameter& parameter) const {
    const auto it = parameterLists.find(parameter.name);
    if (it != parameterLists.end())
        return it->second;
    // Each parameter's default alone, made once per parameter.
    static std::map<const ProtocolParameter*, std::vector<std::int32_t>> defaults;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto& list = defaults[&parameter];
    if (list.empty())
        list.push_back(parameter.standard);
    return list;
}

namespace {

// The points of one protocol: k x p x h x N x its own parameters' lists.
std::int64_t countOf(const SeriesPlan& plan, const Protocol& protocol) {
    std::int64_t count =
        static_cast<std::int64_t>(plan.k.size()) * static_cast<std::int64_t>(plan.p.size()) *
        static_cast<std::int64_t>(plan.h.size()) * static_cast<std::int64_t>(plan.N.size());
    for (const ProtocolParameter& parameter : protocol.parameters)
        count *= static_cast<std::int64_t>(plan.listOf(parameter).size());
    return count;
}

} // namespace

std::vector<SeriesPoint> SeriesPlan::points() const {
    std::vector<SeriesPoint> result;
    const std::int64_t count = pointCount();
    result.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        result.push_back(point(i));
    return result;
}

SeriesPoint SeriesPlan::point(std::int64_t index) const {
    SeriesPoint point;
    for (const Protocol* protocol : protocols) {
        const std::int64_t count = countOf(*this, *protocol);
        if (index >= count) {
            index -= count;
            continue;
        }
        point.protocol = protocol;
        break;
    }
    const auto at = [&index](const std::vector<std::int32_t>& list) {
        const auto size = static_cast<std::int64_t>(list.size());
        const std::int32_t value = list[static_cast<std::size_t>(index % size)];
        index /= size;
        return value;
    };
    const std::span<const ProtocolParameter> own = point.protocol->parameters;
    for (std::size_t i = std::min(own.size(), ProtocolValues::kMost); i-- > 0;)
        point.values.values[i] = at(listOf(own[i]));
    point.N = at(N);
    point.h = at(h);
    point.p = at(p);
    point.k = at(k);
    return point;
}

std::int64_t SeriesPlan::pointCount() const {
    std::int64_t count = 0;
    for (const Protocol* protocol : protocols)
        count += countOf(*this, *protocol);
    return count;
}

std::int64_t SeriesPlan::totalRuns() const {
    return pointCount() * runs;
}

std::uint32_t SeriesPlan::seedOfRun(std::int64_t i) const {
    return seed + static_cast<std::uint32_t>(static_cast<std::uint64_t>(i));
}

} // namespace ulvamir
