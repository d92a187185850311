// Each protocol's measured means over many runs against its exact theory, on one fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ProtocolRegistry.h"
#include "SeriesRunner.h"
#include "WindowedGoBackNRun.h"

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

// The protocols other than the simulator's own, each at its parameters' defaults.
std::vector<const Protocol*> classic() {
    std::vector<const Protocol*> list;
    for (const Protocol* protocol : ProtocolRegistry::all())
        if (protocol != &ProtocolRegistry::standard())
            list.push_back(protocol);
    return list;
}

const Protocol& windowed() {
    return WindowedGoBackNRun::kProtocol;
}

// Over a grid of k, p (p + 1 never a power of two: the generator's low bits would then
// decide the hits), h and N >= 10^4, the mean steps and retransmissions of every classic
// protocol agree with the exact finite-N expectation within six standard errors, and the
// mean throughput with N / E steps (their gap, of order 1 / N, is far below the tolerance).
TEST(ProtocolAgreement, ClassicProtocolsMatchTheirExactTheory) {
    SeriesPlan plan;
    plan.protocols = classic();
    ASSERT_GE(plan.protocols.size(), 3u);
    plan.k = {5, 20};
    plan.p = {99, 999, 4999};
    plan.h = {1, 4, 300};
    plan.N = {10000};
    plan.runs = 20;
    plan.seed = 2718;
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), 18 * plan.protocols.size());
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

// Each protocol's long-run throughput (its limit) is what long runs measure, within four
// standard errors and the gap its own finite-N theory expects at that N; and the exact
// expectation tends to it as N grows.
TEST(ProtocolAgreement, TheLimitIsWhatLongRunsMeasure) {
    SeriesPlan plan;
    plan.protocols.assign(ProtocolRegistry::all().begin(), ProtocolRegistry::all().end());
    plan.k = {5};
    plan.p = {999};
    plan.h = {1, 3, 50};
    plan.N = {200000};
    plan.runs = 6;
    plan.seed = 4242;
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), 3 * plan.protocols.size());
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        SCOPED_TRACE(testing::Message() << pt.protocol->id << " h=" << pt.h);
        const Moments rate = moments(r, [&](const RunCounts& c) { return pt.N / double(c.steps); });
        const double gap = std::abs(r.theory.throughput - r.theory.limit);
        EXPECT_NEAR(rate.mean, r.theory.limit, 4 * rate.standardError + gap);
        EXPECT_LT(gap, 0.01 * r.theory.limit) << "N is long enough to show the limit";
        const TheoryValues far = pt.protocol->theoryAt(pt.k, pt.p, pt.h, 2000000000, pt.values);
        EXPECT_NEAR(far.throughput, far.limit, 1e-6 * far.limit);
    }
}

// The windowed go-back-N at its two ends is the other two protocols to the step: with W = 1
// it waits for every answer (stop-and-wait), with W >= h + 1 it never waits (go-back-N).
TEST(WindowedGoBackN, ItsEndsAreStopAndWaitAndGoBackN) {
    struct Case {
        std::int32_t k, p, h, N, window;
        const char* same; // the protocol it must equal
    };
    const Case cases[] = {
        {5, 99, 3, 2000, 1, "stop-and-wait"}, {20, 999, 1, 500, 1, "stop-and-wait"},
        {5, 99, 3, 2000, 4, "go-back-n"},     {5, 199, 3, 2000, 100, "go-back-n"},
        {12, 499, 7, 1500, 8, "go-back-n"},   {5, 99, 1, 10, 2, "go-back-n"},
        {5, 40000, 1, 0, 2, "go-back-n"},     {5, 99999, 2, 300, 3, "go-back-n"},
    };
    for (const Case& c : cases) {
        const RunParameters params = RunParameters::validate(c.N, c.k, c.p, c.h);
        ProtocolValues values;
        values.values[0] = c.window;
        const auto ours = windowed().runAt(params, values);
        const auto theirs = ProtocolRegistry::find(c.same)->makeRun(params);
        for (const std::uint32_t seed : {1u, 7u, 4294967295u}) {
            SCOPED_TRACE(testing::Message() << "k=" << c.k << " p=" << c.p << " h=" << c.h << " N="
                                            << c.N << " W=" << c.window << " seed=" << seed);
            EXPECT_EQ(ours->run(seed), theirs->run(seed));
        }
        const TheoryValues a = windowed().theoryAt(c.k, c.p, c.h, c.N, values);
        const TheoryValues b = ProtocolRegistry::find(c.same)->theory(c.k, c.p, c.h, c.N);
        EXPECT_NEAR(a.steps, b.steps, 1e-9 * (1 + b.steps)) << c.same << " W=" << c.window;
        EXPECT_NEAR(a.Nres, b.Nres, 1e-9 * (1 + b.Nres));
        EXPECT_NEAR(a.limit, b.limit, 1e-12);
    }
}

// Between its ends, over a table of k, p, h, N and W < h + 1, the window's mean steps,
// retransmissions and throughput agree with its exact theory within three standard errors,
// and the steps lie strictly between go-back-N's and stop-and-wait's.
TEST(WindowedGoBackN, MeasuredMeansAgreeWithTheExactTheory) {
    SeriesPlan plan;
    plan.protocols = {&windowed()};
    plan.k = {5, 20};
    plan.p = {99, 999};
    plan.h = {3, 9};
    plan.N = {3000};
    plan.parameterLists["window"] = {2, 3};
    plan.runs = 40;
    plan.seed = 31;
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), 16u);
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        SCOPED_TRACE(testing::Message() << "k=" << pt.k << " p=" << pt.p << " h=" << pt.h
                                        << " N=" << pt.N << " W=" << pt.values.values[0]);
        const Moments steps = moments(r, [](const RunCounts& c) { return double(c.steps); });
        const Moments repeats = moments(r, [](const RunCounts& c) { return double(c.Nres); });
        const Moments rate = moments(r, [&](const RunCounts& c) { return pt.N / double(c.steps); });
        EXPECT_NEAR(steps.mean, r.theory.steps, 3 * steps.standardError);
        EXPECT_NEAR(repeats.mean, r.theory.Nres, 3 * repeats.standardError);
        EXPECT_NEAR(rate.mean, r.theory.throughput, 3 * rate.standardError);
        const double goBack =
            ProtocolRegistry::find("go-back-n")->theory(pt.k, pt.p, pt.h, pt.N).steps;
        const double waiting =
            ProtocolRegistry::find("stop-and-wait")->theory(pt.k, pt.p, pt.h, pt.N).steps;
        EXPECT_LT(goBack, r.theory.steps);
        EXPECT_LT(r.theory.steps, waiting);
    }
}

// Beyond the work the exact recursion may take, the steps come from the recursion over fewer
// whole bursts and the long-run rate for the rest: an approximation that stays within a
// hundred-thousandth of the exact recursion's steps, at rare and at frequent errors (rare
// errors are the slowest to settle into the long-run rate).
TEST(WindowedGoBackN, TheStepsOfLongRunsFollowTheRecursion) {
    for (const double P : {1e-5, 0.01, 0.3, 0.9})
        for (const std::int64_t window : {2, 5})
            for (const std::int64_t N : {20001, 20002, 20005}) {
                const double exact = WindowedGoBackNRun::expectedSteps(P, 7, window, N, N * window);
                const double cut = WindowedGoBackNRun::expectedSteps(P, 7, window, N, 5000);
                EXPECT_NEAR(cut, exact, 1e-5 * exact) << "P=" << P << " W=" << window << " N=" << N;
            }
}

} // namespace
} // namespace ulvamir
