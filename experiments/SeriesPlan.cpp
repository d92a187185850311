// A series of runs: the grid protocol x k x p x h x N of points, R runs per point, the first seed.
#include "SeriesPlan.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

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
std::string exactProduct(const std::vector<std::uint64_t>& factors) {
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

// The list sizes whose product is the points of one protocol: k x p x h x N x its own
// parameters' lists.
std::vector<std::uint64_t> sizesOf(const SeriesPlan& plan, const Protocol& protocol) {
    std::vector<std::uint64_t> sizes{plan.k.size(), plan.p.size(), plan.h.size(), plan.N.size()};
    for (const ProtocolParameter& parameter : protocol.parameters)
        sizes.push_back(plan.listOf(parameter).size());
    return sizes;
}

// The points of one protocol, saturating at the int64 maximum.
std::int64_t countOf(const SeriesPlan& plan, const Protocol& protocol) {
    std::int64_t count = 1;
    for (const std::uint64_t size : sizesOf(plan, protocol))
        count = saturatingProduct(
            count, static_cast<std::int64_t>(std::min<std::uint64_t>(size, kMaxCount)));
    return count;
}

// The sum of two whole numbers written in decimal digits.
std::string decimalSum(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        const int digit = carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) +
                          (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        sum.insert(sum.begin(), static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    return sum;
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
        count = std::min(kMaxCount - count, countOf(*this, *protocol)) + count;
    return count;
}

std::int64_t SeriesPlan::totalRuns() const {
    return saturatingProduct(pointCount(), std::max<std::int64_t>(runs, 0));
}

std::string SeriesPlan::pointCountText() const {
    std::string count = "0";
    for (const Protocol* protocol : protocols)
        count = decimalSum(count, exactProduct(sizesOf(*this, *protocol)));
    return count;
}

std::string SeriesPlan::totalRunsText() const {
    std::string count = "0";
    for (const Protocol* protocol : protocols) {
        std::vector<std::uint64_t> sizes = sizesOf(*this, *protocol);
        sizes.push_back(static_cast<std::uint64_t>(std::max<std::int64_t>(runs, 0)));
        count = decimalSum(count, exactProduct(sizes));
    }
    return count;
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
