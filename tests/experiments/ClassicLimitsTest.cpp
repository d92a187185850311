// The classic protocols at their edges: theory far out, runs that could never end, refusals, N = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClassicRun.h"
#include "HitRule.h"
#include "ProtocolRegistry.h"
#include "RandomSource.h"
#include "SeriesRunner.h"

namespace ulvamir {
namespace {

const Protocol& protocol(const char* id) {
    const Protocol* found = ProtocolRegistry::find(id);
    if (found == nullptr)
        throw std::logic_error(std::string("no protocol ") + id);
    return *found;
}

std::vector<const Protocol*> classic() {
    return {&protocol("stop-and-wait"), &protocol("go-back-n"), &protocol("selective-repeat")};
}

// The chance that a block of k + 5 characters is hit, from the hit rule value by value.
long double blockHit(std::int32_t k, std::int32_t p) {
    int hits = 0;
    for (int r = 0; r < RandomSource::kRange; ++r)
        hits += HitRule::hits(r, p) ? 1 : 0;
    const long double q = static_cast<long double>(hits) / RandomSource::kRange;
    return 1.0L - std::pow(1.0L - q, static_cast<long double>(k + 5));
}

// Selective repeat's expected steps summed term by term in long double, straight from the
// definition in docs/theory.md: E S0 + sum over a >= 0 and b = 0..h of
// 1 - x_a^(n_b) y_a^(m - n_b), with x_a = 1 - P^(a+2), y_a = 1 - P^(a+1), m = min(N, h + 1)
// lanes and n_b = max(0, b - (h + 1 - m)) of them below b. No closed form: every (a, b) term
// is computed on its own, so the test shares nothing with the code's geometric sum.
long double selectiveRepeatSteps(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N) {
    const long double P = blockHit(k, p);
    const std::int64_t m = std::min<std::int64_t>(N, std::int64_t{h} + 1);
    const std::int64_t below = std::int64_t{h} + 1 - m;
    long double tail = 0;
    long double power = P; // P^(a+1)
    for (std::int64_t a = 0;; ++a, power *= P) {
        const long double lnX = std::log1p(-power * P), lnY = std::log1p(-power);
        long double term = 0;
        for (std::int64_t b = 0; b <= h; ++b) {
            const std::int64_t n = b > below ? b - below : 0;
            term += -std::expm1(static_cast<long double>(n) * lnX +
                                static_cast<long double>(m - n) * lnY);
        }
        tail += term;
        if (term < 1e-20L * tail)
            break;
    }
    return N / (1 - P) - static_cast<long double>(m) * P / (1 - P) + tail;
}

// Selective repeat's expectation where the lanes outnumber what exp() and expm1() can span
// at once (min(N, h + 1) above 1 + 709.78 / ln(1 + P1): from h = 1586 at k = 5, p = 99) and
// far beyond, against the long double sum of every term.
TEST(ClassicLimits, SelectiveRepeatTheoryHoldsFarOut) {
    struct Case {
        std::int32_t k, p, h, N;
    };
    const Case cases[] = {
        {5, 99, 3, 10},        {5, 99, 1585, 20000},   {5, 99, 1586, 20000},   {5, 99, 2000, 2001},
        {5, 99, 2000, 20000},  {5, 199, 5000, 20000},  {5, 999, 10000, 20000}, {5, 31, 3000, 20000},
        {5, 99, 30000, 60000}, {50, 4999, 20000, 100}, {5, 99, 20000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "k=" << c.k << " p=" << c.p << " h=" << c.h << " N=" << c.N);
        const TheoryValues v = protocol("selective-repeat").theory(c.k, c.p, c.h, c.N);
        const long double expected = selectiveRepeatSteps(c.k, c.p, c.h, c.N);
        ASSERT_TRUE(std::isfinite(v.steps));
        EXPECT_NEAR(v.steps, static_cast<double>(expected), 1e-9 * static_cast<double>(expected));
        EXPECT_NEAR(v.throughput, c.N / static_cast<double>(expected), 1e-9);
    }
    // Far beyond any direct sum: still a number, between the textbook value and it plus a
    // round trip for every doubling of the lanes.
    const TheoryValues far = protocol("selective-repeat").theory(5, 99, 10000000, 2147483647);
    const double textbook = 2147483647 / (1 - far.P);
    EXPECT_GT(far.steps, textbook);
    EXPECT_LT(far.steps, textbook + 10000001.0 * std::log2(10000001.0) / -std::log2(far.P) * 2);
}

// The point the first report named, measured: 40 runs agree with the expectation.
TEST(ClassicLimits, SelectiveRepeatMeasuredBeyondTheCliff) {
    SeriesPlan plan;
    plan.protocols = {&protocol("selective-repeat")};
    plan.p = {99};
    plan.h = {2000};
    plan.N = {20000};
    plan.runs = 40;
    plan.seed = 5;
    const PointResult r = SeriesRunner::run(plan, 2).at(0);
    double sum = 0, squares = 0;
    for (const RunCounts& c : r.perRun)
        sum += static_cast<double>(c.steps);
    const double mean = sum / 40;
    for (const RunCounts& c : r.perRun)
        squares += (static_cast<double>(c.steps) - mean) * (static_cast<double>(c.steps) - mean);
    const double standardError = std::sqrt(squares / 39 / 40);
    ASSERT_TRUE(std::isfinite(r.theory.steps));
    EXPECT_NEAR(mean, r.theory.steps, 6 * standardError);
}

// Whether a block's pass from `state` hits, drawing one value at a time.
bool passHits(std::uint32_t state, std::int32_t k, std::int32_t p) {
    RandomSource source;
    source.setState(state);
    bool hit = false;
    for (std::int32_t i = 0; i < k + 5; ++i)
        hit = HitRule::hits(source.next(), p) || hit;
    return hit;
}

// At k = 5, p = 15, h = 1023 go-back-N sends block 0 again every (h + 1)(k + 5) = 10240
// draws, and at p = 15 a hit depends only on bits 16..19 of the states, so on the state mod
// 2^20. Followed draw by draw, block 0's retries from seed 1 come back to their first state
// mod 2^20 and every pass on the way hits: the run as defined never ends. The run stops
// with a message naming the point and the seed, and so does the series.
TEST(ClassicLimits, RetriesCaughtInAGeneratorCycleEndTheSeries) {
    constexpr std::int32_t k = 5, p = 15, h = 1023;
    constexpr std::uint32_t kLowBits = (1u << 20) - 1;
    RandomSource source;
    source.seed(1);
    const std::uint32_t first = source.state();
    std::uint32_t state = first;
    int positions = 0;
    do {
        ASSERT_TRUE(passHits(state, k, p)) << "retry " << positions << " gets through";
        ++positions;
        RandomSource walk;
        walk.setState(state);
        for (int i = 0; i < (h + 1) * (k + 5); ++i)
            walk.next();
        state = walk.state();
        ASSERT_LT(positions, 1 << 20);
    } while ((state & kLowBits) != (first & kLowBits));

    const std::unique_ptr<ProtocolRun> run =
        protocol("go-back-n").makeRun(RunParameters::validate(10000, k, p, h));
    try {
        run->run(1);
        FAIL() << "the run ended";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("go-back-n at k = 5, p = 15, h = 1023, N = 10000, "
                                             "seed 1:"),
                  std::string::npos)
            << e.what();
    }

    SeriesPlan plan;
    plan.protocols = {&protocol("go-back-n")};
    plan.p = {99, 15};
    plan.h = {1023};
    plan.N = {10000};
    plan.runs = 1; // one failing run: which of several fails first is up to the threads
    plan.seed = 1;
    try {
        SeriesRunner::run(plan, 2);
        FAIL() << "the series ended";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("p = 15, h = 1023, N = 10000, seed 1"),
                  std::string::npos)
            << e.what();
    }
}

// A run that nothing refused in advance (p <= 7: every transmission is hit) ends at its
// first hit with the message instead of looping, in every classic protocol; where errors are
// merely frequent (p = 15, a block through once in a thousand), the runs end as usual.
TEST(ClassicLimits, RunsThatCannotEndStopAndOthersDoNot) {
    for (const Protocol* each : classic()) {
        SCOPED_TRACE(each->id);
        const std::unique_ptr<ProtocolRun> hopeless =
            each->makeRun(RunParameters::validate(3, 5, 7, 2));
        try {
            hopeless->run(42);
            ADD_FAILURE() << "the run ended";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            EXPECT_EQ(
                text.rfind(std::string(each->id) + " at k = 5, p = 7, h = 2, N = 3, seed 42", 0),
                0u)
                << text;
        }
        const std::unique_ptr<ProtocolRun> slow =
            each->makeRun(RunParameters::validate(20, 5, 15, 14));
        for (std::uint32_t seed = 0; seed < 20; ++seed)
            EXPECT_EQ(slow->run(seed).Nsent, 20);
    }
    EXPECT_EQ(ClassicRun::streakLimit(1.0), 1);
    EXPECT_EQ(ClassicRun::streakLimit(0.5), 100); // 0.5^100 = 2^-100
}

// Each protocol refuses by its own expected steps. At k = 5, p = 20 (a block gets through
// with chance 0.0083), h = 10^7 and the largest N, stop-and-wait and go-back-N would take
// about 2.6e18 steps, selective repeat about 2.6e11: only the first two are refused, each
// with its own figure.
TEST(ClassicLimits, EachProtocolRefusesByItsOwnSteps) {
    struct Case {
        const char* id;
        std::int32_t h, N;
        bool refused;
    };
    const Case cases[] = {
        {"stop-and-wait", 10000000, 2147483647, true},
        {"go-back-n", 10000000, 2147483647, true},
        {"selective-repeat", 10000000, 2147483647, false},
        {"stop-and-wait", 1000, 2147483647, false},
        {"go-back-n", 1000, 2147483647, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " h=" << c.h);
        const Protocol& each = protocol(c.id);
        const RunRefusal refusal = each.refusal(RunParameters::validate(c.N, 5, 20, c.h));
        const long double clean = 1 - blockHit(5, 20);
        // Independent lower bounds: every block needs 1 / (1 - P1) transmissions on average,
        // and in stop-and-wait each takes h + 1 steps.
        const long double least = c.N / clean * (c.id == std::string("stop-and-wait") ? c.h : 1);
        EXPECT_EQ(bool(refusal), c.refused);
        if (refusal) {
            EXPECT_EQ(refusal.reason, RunRefusal::Reason::TooManySteps);
            EXPECT_EQ(refusal.value, each.theory(5, 20, c.h, c.N).steps);
            EXPECT_GT(refusal.value, static_cast<double>(least));
        } else {
            EXPECT_LE(each.theory(5, 20, c.h, c.N).steps, ClassicRun::kMaxExpectedSteps);
        }
    }
}

// N = 0: nothing is sent, whatever p, so every protocol runs it (p <= 7 included) and every
// expectation is that of the runs: no retransmission, no step, throughput 1 as measured.
TEST(ClassicLimits, NothingToSendExpectsNothing) {
    SeriesPlan plan;
    plan.protocols.assign(ProtocolRegistry::all().begin(), ProtocolRegistry::all().end());
    plan.p = {0, 7, 8, 15, 99};
    plan.h = {1, 1000};
    plan.N = {0};
    plan.runs = 2;
    for (const PointResult& r : SeriesRunner::run(plan, 2)) {
        SCOPED_TRACE(testing::Message()
                     << r.point.protocol->id << " p=" << r.point.p << " h=" << r.point.h);
        EXPECT_FALSE(r.point.protocol->refusal(r.point.parameters()));
        EXPECT_EQ(r.theory.Nres, r.Nres.mean);
        EXPECT_EQ(r.theory.steps, r.stepsMean);
        EXPECT_EQ(r.theory.throughput, r.throughputMean);
        EXPECT_EQ(r.Nres.mean, 0.0);
        EXPECT_EQ(r.stepsMean, 0.0);
        EXPECT_FALSE(std::isnan(r.theory.limit));
    }
}

} // namespace
} // namespace ulvamir
