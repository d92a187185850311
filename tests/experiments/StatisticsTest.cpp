// Sample statistics and the theory's closed forms on hand-computed fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "BlockingRun.h"
#include "ErrorModel.h"
#include "Statistics.h"
#include "Theory.h"

namespace ulvamir {
namespace {

TEST(Statistics, SummaryOfAHandComputedSample) {
    // Mean 5; squared deviations 9+1+1+1+0+0+4+16 = 32; sd = sqrt(32 / 7);
    // t(0.975, 7) = 2.364624251592785; half-width = t * sd / sqrt(8).
    const Summary s = Statistics::summarize({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_DOUBLE_EQ(s.mean, 5.0);
    EXPECT_NEAR(s.sd, 2.138089935299395, 1e-12);
    EXPECT_NEAR(s.ci95, 2.364624251592785 * 2.138089935299395 / std::sqrt(8.0), 1e-9);
}

TEST(Statistics, OneValueHasNoSpread) {
    const Summary s = Statistics::summarize({42});
    EXPECT_EQ(s.mean, 42.0);
    EXPECT_EQ(s.sd, 0.0);
    EXPECT_EQ(s.ci95, 0.0);
}

TEST(Statistics, StudentQuantilesMatchPublishedValues) {
    struct Case {
        std::int64_t df;
        double t;
    };
    // Two-sided 95% critical values of Student's t, computed separately to 17 digits by
    // solving the arbitrary-precision incomplete beta function.
    for (const Case c :
         {Case{1, 12.706204736174705}, Case{2, 4.3026527297494639}, Case{3, 3.1824463052837096},
          Case{4, 2.7764451051977944}, Case{5, 2.5705818356363155}, Case{9, 2.2621571627982055},
          Case{10, 2.2281388519862747}, Case{29, 2.0452296421327043}, Case{30, 2.0422724563012383},
          Case{99, 1.9842169515864175}, Case{999, 1.96234146113345}, Case{1000, 1.9623390808264085},
          Case{1001, 1.9623367052808799}, Case{100000, 1.9599877075346096},
          Case{999999, 1.9599663568164793}}) {
        EXPECT_NEAR(Statistics::studentT975(c.df), c.t, 1e-9 * c.t) << "df=" << c.df;
    }
}

TEST(Theory, HitsMatchTheErrorModelAndTheTable) {
    // The offered values give the counts every copy of the correspondence table shows.
    const std::int32_t expected[] = {2616, 1304, 520, 256, 128, 48, 24, 8, 0, 0};
    for (std::size_t i = 0; i < Theory::kOfferedP.size(); ++i)
        EXPECT_EQ(Theory::hits(Theory::kOfferedP[i]), expected[i]) << Theory::kOfferedP[i];
    // The closed form against the engine's own test, value by value, over every p that
    // matters and a few beyond.
    for (std::int32_t p = 0; p <= 33000; p += (p < 300 ? 1 : 97))
        ASSERT_EQ(Theory::hits(p), ErrorModel(p).hitCount()) << "p=" << p;
    for (const std::int32_t p : {32774, 32775, 65535, 2147483647})
        EXPECT_EQ(Theory::hits(p), ErrorModel(p).hitCount()) << "p=" << p;
}

TEST(Theory, ValuesAtHandComputedPoints) {
    // k = 5, p = 99, h = 3, N = 3000: q = 2616 / 32768, P = 1 - (1 - q)^20,
    // Nres = 2997 / (2 + 1 / P), steps = 3000 + 4 Nres.
    const double q = 2616.0 / 32768.0;
    const double P = 1.0 - std::pow(1.0 - q, 20);
    const double nres = 2997.0 / (2.0 + 1.0 / P);
    const TheoryValues v = BlockingRun::theory(5, 99, 3, 3000);
    EXPECT_DOUBLE_EQ(v.q, q);
    EXPECT_NEAR(v.P, P, 1e-15);
    EXPECT_NEAR(v.Nres, nres, 1e-9);
    EXPECT_NEAR(v.steps, 3000.0 + 4.0 * nres, 1e-9);
    EXPECT_NEAR(v.throughput, 3000.0 / (3000.0 + 4.0 * nres), 1e-12);

    // Every position hit: P = 1 and one episode per h blocks.
    const TheoryValues all = BlockingRun::theory(5, 5, 4, 1004);
    EXPECT_EQ(all.P, 1.0);
    EXPECT_DOUBLE_EQ(all.Nres, 250.0);

    // No errors possible: at N <= h, and when nothing hits.
    for (const TheoryValues none :
         {BlockingRun::theory(5, 99, 3, 3), BlockingRun::theory(5, 99999, 3, 3000),
          BlockingRun::theory(50, 99, 10, 0)}) {
        EXPECT_EQ(none.Nres, 0.0);
    }
    EXPECT_EQ(BlockingRun::theory(50, 99, 10, 0).throughput, 1.0);
    EXPECT_EQ(BlockingRun::theory(5, 99999, 3, 3000).throughput, 1.0);
}

TEST(Theory, BitErrorFiguresOfTheCorrespondenceTable) {
    EXPECT_EQ(Theory::bitErrorFigure(99), "10^-2");
    EXPECT_EQ(Theory::bitErrorFigure(199), "5*10^-3");
    EXPECT_EQ(Theory::bitErrorFigure(99999), "10^-5");
    EXPECT_EQ(Theory::bitErrorFigure(100), std::nullopt);
    EXPECT_DOUBLE_EQ(*Theory::bitErrorRate(4999), 2e-4);
    // 8 residues of every p + 1 hit, so q is near 8 / (p + 1), about 8 times the bit figure;
    // the generator's range cuts off at most one partial span of 8 values.
    for (const std::int32_t p : Theory::kOfferedP) {
        const double spans = 32768.0 / (static_cast<double>(p) + 1.0);
        EXPECT_LE(std::abs(Theory::hits(p) - 8.0 * spans), 8.0) << "p=" << p;
    }
}

} // namespace
} // namespace ulvamir
