// A series of runs: the grid protocol x k x p x h x N of points, R runs per point, the first seed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LossScenario.h"
#include "OfferedErrors.h"
#include "ProtocolRegistry.h"
#include "RunParameters.h"

namespace ulvamir {

struct SeriesPoint {
    std::int32_t k = RunDefaults::kK, p = RunDefaults::kP, h = RunDefaults::kH, N = RunDefaults::kN;
    const Protocol* protocol = &ProtocolRegistry::standard();
    ProtocolValues values{};          // of the protocol's own parameters, if it has any
    RunParameters parameters() const; // {N, k, p, h}; throws ParameterError outside the limits
    TheoryValues theory() const;      // the protocol's, at every parameter of the point
    // The value of a protocol parameter at this point; none when its protocol has no such.
    const std::int32_t* value(const ProtocolParameter& parameter) const;
    std::int32_t* value(const ProtocolParameter& parameter);
    friend bool operator==(const SeriesPoint&, const SeriesPoint&) = default;
};

struct SeriesPlan {
    static constexpr auto kOfferedP = OfferedErrors::values();
    std::vector<std::int32_t> k{RunDefaults::kK};
    std::vector<std::int32_t> N{RunDefaults::kN};
    std::vector<std::int32_t> p{kOfferedP.begin(), kOfferedP.end()}; // the offered values
    std::vector<std::int32_t> h{RunDefaults::kH};
    std::vector<const Protocol*> protocols{&ProtocolRegistry::standard()};
    // The lists of the protocols' own parameters by name ("window"); a parameter without a
    // list takes its default alone. A protocol's points take its parameters' lists.
    std::map<std::string, std::vector<std::int32_t>, std::less<>> parameterLists;
    // When set, every run takes its hits from this scenario instead of the generator (the
    // theory beside it stays the generator channel's at p).
    std::shared_ptr<const LossScenario> losses;
    std::int64_t runs = 10; // R >= 1
    std::uint32_t seed = 1; // run i (0-based) of every point uses seed + i (mod 2^32)

    static constexpr std::int64_t kMaxTotalRuns = 1000000;
    static constexpr std::int64_t kMaxSeed = 4294967295; // seeds are 32-bit

    // The list of a protocol parameter's values in this plan.
    const std::vector<std::int32_t>& listOf(const ProtocolParameter& parameter) const;

    // Points in output order: protocol outermost, then k, then p, then h, then N, then the
    // protocol's own parameters innermost, in their order (the order of the list values as
    // given, duplicates kept).
    std::vector<SeriesPoint> points() const;
    SeriesPoint point(std::int64_t index) const; // points()[index], without building the list
    // The points of every protocol (the product of the list sizes its points take), saturating
    // at the int64 maximum (a plan that passed SeriesOptions::check has at most kMaxTotalRuns
    // points and runs).
    std::int64_t pointCount() const;
    std::int64_t totalRuns() const; // pointCount * runs, saturating the same way
    // The same two counts in decimal digits, exact however large the grid (its product of up
    // to five list sizes may pass 2^64): for messages that refuse a grid.
    std::string pointCountText() const;
    std::string totalRunsText() const;
    std::uint32_t seedOfRun(std::int64_t i) const;
    // The values of p whose hits follow the generator's low bits (Theory::lowBits), in list
    // order without repeats: their points are marked wherever results are shown.
    std::vector<std::int32_t> lowBitValues() const;
};

} // namespace ulvamir
