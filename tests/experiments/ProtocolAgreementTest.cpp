// Each protocol's measured means over many runs against its exact theory, on one fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ProtocolRegistry.h"
#include "SeriesRunner.h"

namespace ulvamir {
namespace {

struct Moments {
    double mean = 0, standardError = 0;
};

template <typename Of> Moments moments(const PointResult& r, Of of) {
    double sum = 0, squares = 0;
    for (const RunCounts& c : r.perRun)
        sum += of(c);
    const double n = static_cast<double>(r.perRun.size());
    const double mean = sum / n;
    for (const RunCounts& c : r.perRun)
        squares += (of(c) - mean) * (of(c) - mean);
    return {mean, std::sqrt(squares / (n - 1) / n)};
}

std::vector<const Protocol*> classic() {
    std::vector<const Protocol*> list;
    for (const Protocol* protocol : ProtocolRegistry::all())
        if (protocol != &ProtocolRegistry::standard())
            list.push_back(protocol);
    return list;
}

// Over a grid of k, p (p + 1 never a power of two: the generator's low bits would then
// decide the hits), h and N >= 10^4, the mean steps and retransmissions of every classic
// protocol agree with the exact finite-N expectation within six standard errors, and the
// mean throughput with N / E steps (their gap, of order 1 / N, is far below the tolerance).
TEST(ProtocolAgreement, ClassicProtocolsMatchTheirExactTheory) {
    SeriesPlan plan;
    plan.protocols = classic();
    ASSERT_EQ(plan.protocols.size(), 3u);
    plan.k = {5, 20};
    plan.p = {99, 999, 4999};
    plan.h = {1, 4, 300};
    plan.N = {10000};
    plan.runs = 20;
    plan.seed = 2718;
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), 54u);
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        SCOPED_TRACE(testing::Message() << pt.protocol->id << " k=" << pt.k << " p=" << pt.p
                                        << " h=" << pt.h << " N=" << pt.N);
        const Moments steps = moments(r, [](const RunCounts& c) { return double(c.steps); });
        const Moments repeats = moments(r, [](const RunCounts& c) { return double(c.Nres); });
        const Moments rate = moments(r, [&](const RunCounts& c) { return pt.N / double(c.steps); });
        for (const RunCounts& c : r.perRun)
            EXPECT_EQ(c.Nsent, pt.N);
        EXPECT_NEAR(steps.mean, r.theory.steps, 6 * steps.standardError + 1e-9);
        EXPECT_NEAR(repeats.mean, r.theory.Nres, 6 * repeats.standardError + 1e-9);
        EXPECT_NEAR(rate.mean, r.theory.throughput, 6 * rate.standardError + 1e-9);
    }
}

// Selective repeat with a long round trip against the run: the lanes still out when the last
// new block leaves add about a round trip or more at the end, which the textbook N / (1 - P1)
// leaves out. The measurement follows the exact expectation, not the textbook value; the
// other two protocols' formulas hold for every N.
TEST(ProtocolAgreement, SelectiveRepeatEndsLaterThanTheTextbookSays) {
    SeriesPlan plan;
    plan.protocols = {ProtocolRegistry::find("selective-repeat")};
    ASSERT_NE(plan.protocols[0], nullptr);
    plan.p = {199};
    plan.h = {2000};
    plan.N = {10000};
    plan.runs = 40;
    plan.seed = 99;
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), 1u);
    const PointResult& r = points[0];
    const Moments steps = moments(r, [](const RunCounts& c) { return double(c.steps); });
    const double textbook = r.point.N / (1.0 - r.theory.P);
    EXPECT_NEAR(steps.mean, r.theory.steps, 6 * steps.standardError);
    EXPECT_GT(steps.mean - textbook, 6 * steps.standardError);
    EXPECT_NEAR(r.theory.limit, 1.0 - r.theory.P, 1e-15);
}

// The exact expectations tend to the textbook throughputs as N grows, and each protocol's
// limit is the one docs/theory.md derives.
TEST(ProtocolAgreement, ExactTheoryTendsToTheTextbookLimit) {
    for (const Protocol* protocol : ProtocolRegistry::all())
        for (const std::int32_t h : {1, 3, 50}) {
            SCOPED_TRACE(testing::Message() << protocol->id << " h=" << h);
            const TheoryValues far = protocol->theory(5, 999, h, 2000000000);
            EXPECT_NEAR(far.throughput, far.limit, 1e-6 * far.limit);
            const double P = far.P;
            const double textbook = protocol->id == "stop-and-wait" ? (1 - P) / (h + 1)
                                    : protocol->id == "go-back-n"   ? (1 - P) / (1 + h * P)
                                    : protocol->id == "selective-repeat"
                                        ? 1 - P
                                        : (1 + (h - 1) * P) / (1 + 2 * h * P);
            EXPECT_DOUBLE_EQ(far.limit, textbook);
        }
}

} // namespace
} // namespace ulvamir
