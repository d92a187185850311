// A series of runs: the grid protocol x k x p x h x N of points, R runs per point, the first seed.
#include "SeriesPlan.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "Theory.h"

namespace ulvamir {

namespace {

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

// a * b for a, b >= 0, the int64 maximum when the product would pass it.
std::int64_t saturatingProduct(std::int64_t a, std::int64_t b) {
    return a != 0 && b > kMaxCount / a ? kMaxCount : a * b;
}

// The exact product of the factors in decimal digits: schoolbook multiplication in base
// 10^9, a factor taken one base-10^9 digit at a time (so every partial product is below 2^63).
std::string exactProduct(std::initializer_list<std::uint64_t> factors) {
    constexpr std::uint64_t kBase = 1000000000;
    std::vector<std::uint64_t> product{1}; // limbs, least significant first
    for (std::uint64_t factor : factors) {
        std::vector<std::uint64_t> digits; // of the factor, least significant first
        for (; factor != 0; factor /= kBase)
            digits.push_back(factor % kBase);
        std::vector<std::uint64_t> next(product.size() + digits.size() + 1, 0);
        for (std::size_t j = 0; j < digits.size(); ++j) {
            std::uint64_t carry = 0;
            for (std::size_t i = 0; i < product.size(); ++i) {
                const std::uint64_t value = next[i + j] + product[i] * digits[j] + carry;
                next[i + j] = value % kBase;
                carry = value / kBase;
            }
            for (std::size_t i = product.size() + j; carry != 0; ++i) {
                const std::uint64_t value = next[i] + carry;
                next[i] = value % kBase;
                carry = value / kBase;
            }
        }
        while (next.size() > 1 && next.back() == 0)
            next.pop_back();
        product = std::move(next);
    }
    std::string text = std::to_string(product.back());
    for (auto it = product.rbegin() + 1; it != product.rend(); ++it) {
        const std::string part = std::to_string(*it);
        text += std::string(9 - part.size(), '0') + part;
    }
    return text;
}

} // namespace

RunParameters SeriesPoint::parameters() const {
    return RunParameters::validate(N, k, p, h);
}

std::vector<SeriesPoint> SeriesPlan::points() const {
    std::vector<SeriesPoint> result;
    result.reserve(static_cast<std::size_t>(pointCount()));
    for (const Protocol* protocol : protocols)
        for (const std::int32_t kv : k)
            for (const std::int32_t pv : p)
                for (const std::int32_t hv : h)
                    for (const std::int32_t Nv : N)
                        result.push_back(SeriesPoint{kv, pv, hv, Nv, protocol});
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
    point.protocol =
        protocols[static_cast<std::size_t>(index % static_cast<std::int64_t>(protocols.size()))];
    return point;
}

std::int64_t SeriesPlan::pointCount() const {
    std::int64_t count = 1;
    for (const std::size_t size : {protocols.size(), k.size(), p.size(), h.size(), N.size()})
        count = saturatingProduct(
            count, static_cast<std::int64_t>(std::min<std::size_t>(size, kMaxCount)));
    return count;
}

std::int64_t SeriesPlan::totalRuns() const {
    return saturatingProduct(pointCount(), std::max<std::int64_t>(runs, 0));
}

std::string SeriesPlan::pointCountText() const {
    return exactProduct({protocols.size(), k.size(), p.size(), h.size(), N.size()});
}

std::string SeriesPlan::totalRunsText() const {
    return exactProduct({protocols.size(), k.size(), p.size(), h.size(), N.size(),
                         static_cast<std::uint64_t>(std::max<std::int64_t>(runs, 0))});
}

std::uint32_t SeriesPlan::seedOfRun(std::int64_t i) const {
    return seed + static_cast<std::uint32_t>(static_cast<std::uint64_t>(i));
}

std::vector<std::int32_t> SeriesPlan::lowBitValues() const {
    std::vector<std::int32_t> values;
    for (const std::int32_t value : p)
        if (Theory::lowBits(value) != 0 &&
            std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    return values;
}

} // namespace ulvamir
