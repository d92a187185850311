// Measured means over many runs against the theory's formula, with tolerances that cannot be
// missed by chance in practice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BlockingRun.h"
#include "SeriesRunner.h"
#include "Theory.h"

namespace ulvamir {
namespace {

// The exact mean of Nres when every clean step starts an episode independently with chance
// P: E(n) = P (1 + E(n + h)) + (1 - P) E(n + 1) for a clean step at block n < N - h, else 0.
// The formula is the renewal approximation of this; their gap is the formula's bias.
double exactMean(double P, std::int32_t h, std::int32_t N) {
    const std::int64_t last = std::int64_t{N} - h;
    if (last <= 0)
        return 0;
    std::vector<double> E(static_cast<std::size_t>(last + h + 1), 0.0);
    for (std::int64_t n = last - 1; n >= 0; --n)
        E[static_cast<std::size_t>(n)] = P * (1 + E[static_cast<std::size_t>(n + h)]) +
                                         (1 - P) * E[static_cast<std::size_t>(n + 1)];
    return E[0];
}

TEST(TheoryAgreement, MeasuredMeansAgreeWithTheFormula) {
    // Points where many episodes fit into a run, so the formula is accurate: its bias, the
    // gap to the exact mean, is checked to stay below one episode.
    SeriesPlan plan;
    plan.k = {5, 50};
    plan.p = {99, 999, 9999};
    plan.h = {1, 3, 20};
    plan.N = {5000};
    plan.runs = 100;
    plan.seed = 12345;
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), 18u);
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        SCOPED_TRACE(testing::Message()
                     << "k=" << pt.k << " p=" << pt.p << " h=" << pt.h << " N=" << pt.N);
        const double exact = exactMean(r.theory.P, pt.h, pt.N);
        const double bias = std::abs(r.theory.Nres - exact);
        // The renewal approximation is off by less than one episode here.
        EXPECT_LT(bias, 1.0);
        // Six standard errors: a false alarm has a chance of about 2e-9 per point.
        const double standardError = r.Nres.sd / std::sqrt(static_cast<double>(r.runs));
        EXPECT_NEAR(r.Nres.mean, r.theory.Nres, 6 * standardError + bias + 1e-9);
        EXPECT_NEAR(r.stepsMean, r.theory.steps, (6 * standardError + bias) * (pt.h + 1) + 1e-9);
        EXPECT_NEAR(r.throughputMean, r.theory.throughput,
                    0.02 * r.theory.throughput * (r.Nres.sd + 1) / (r.theory.Nres + 1) + 1e-3);
    }
}

TEST(TheoryAgreement, TheFormulaFallsShortWhenFewLongEpisodesFit) {
    // Rare errors and a long episode against a short run: one or two episodes fit, and the
    // renewal approximation (N - h) / (h - 1 + 1/P) is about 14% below the exact mean
    // (docs/theory.md gives the figures). The measurement follows the exact mean.
    const TheoryValues v = BlockingRun::theory(5, 9999, 100, 300);
    const double exact = exactMean(v.P, 100, 300);
    EXPECT_GT(exact - v.Nres, 0.15);
    SeriesPlan plan;
    plan.p = {9999};
    plan.h = {100};
    plan.N = {300};
    plan.runs = 4000;
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), 1u);
    const double standardError = points[0].Nres.sd / std::sqrt(4000.0);
    EXPECT_NEAR(points[0].Nres.mean, exact, 6 * standardError);
    EXPECT_GT(points[0].Nres.mean - v.Nres, 6 * standardError);
}

} // namespace
} // namespace ulvamir
