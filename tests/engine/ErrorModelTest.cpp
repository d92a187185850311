// The random source and the error model: hit counts, single tests and the error pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "ErrorModel.h"
#include "HitRule.h"
#include "RandomSource.h"

namespace ulvamir {
namespace {

TEST(RandomSource, LinearCongruentialOutputsAfterOneDiscardedDraw) {
    for (std::uint32_t seed : {0u, 1u, 1700000000u, 0xFFFFFFFFu}) {
        RandomSource random;
        random.seed(seed);
        std::uint32_t state = seed * 22695477u + 1u; // the discarded draw
        for (int n = 0; n < 1000; ++n) {
            state = state * 22695477u + 1u;
            ASSERT_EQ(random.next(), static_cast<int>((state >> 16) & 0x7FFFu)) << seed;
        }
    }
    RandomSource one, two;
    one.seed(5);
    two.seed(5);
    for (int n = 0; n < 1000; ++n) {
        int first = -1, second = -1;
        two.nextTwo(first, second);
        ASSERT_EQ(first, one.next());
        ASSERT_EQ(second, one.next());
        ASSERT_EQ(two.state(), one.state());
    }
    RandomSource random;
    random.seed(0); // state 1 after the discard, then 22695478 = 346 * 65536 + 19222
    EXPECT_EQ(random.next(), 346);
}

TEST(RandomSource, TimeSeedIsTheCalendarTimeInSeconds) {
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    const std::uint32_t seed = RandomSource::timeSeed();
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));
    EXPECT_LE(before, seed);
    EXPECT_LE(seed, after);
}

// Of the generator's 32768 values, how many hit: 8 residues out of every p + 1, cut off
// by the range (99: 327 full periods of 100 give 2616; the last 68 values reach no 92;
// 8: only the 3641 multiples of 9 up to 32760 miss).
TEST(ErrorModel, HitCounts) {
    const std::pair<std::int32_t, int> cases[] = {
        {99, 2616}, {199, 1304}, {499, 520}, {999, 256}, {1999, 128}, {4999, 48},
        {9999, 24}, {19999, 8},  {49999, 0}, {99999, 0}, {0, 32768},  {1, 32768},
        {5, 32768}, {7, 32768},  {8, 29127}, {32774, 1}, {32775, 0},  {2147483647, 0}};
    for (const auto& [p, hits] : cases)
        EXPECT_EQ(ErrorModel(p).hitCount(), hits) << "p = " << p;
}

TEST(HitRule, TheTableHoldsExactlyTheValuesTheRuleHits) {
    // The table is made span by span; every value of the generator's range is checked
    // against the rule itself, for every p up to a few spans beyond the range and for the
    // largest ones.
    std::vector<std::int32_t> ps;
    for (std::int32_t p = 0; p <= 33000; p += (p < 300 ? 1 : 97))
        ps.push_back(p);
    for (const std::int32_t p : {32766, 32767, 32768, 32774, 32775, 65535, 2147483647})
        ps.push_back(p);
    for (const std::int32_t p : ps) {
        const HitRule rule(p);
        int count = 0;
        for (int r = 0; r < RandomSource::kRange; ++r) {
            ASSERT_EQ(rule.hit(r), HitRule::hits(r, p)) << "p = " << p << ", r = " << r;
            count += HitRule::hits(r, p);
        }
        ASSERT_EQ(rule.count(), count) << "p = " << p;
        ASSERT_EQ(HitRule::countFor(p), count) << "p = " << p;
    }
}

TEST(ErrorModel, SingleTestHitsWhenRemainderReachesPMinus7) {
    const ErrorModel p99(99);
    EXPECT_FALSE(p99.hit(0));
    EXPECT_FALSE(p99.hit(91));
    EXPECT_TRUE(p99.hit(92));
    EXPECT_TRUE(p99.hit(99));
    EXPECT_FALSE(p99.hit(100));
    EXPECT_TRUE(p99.hit(32699));
    EXPECT_FALSE(p99.hit(32767)); // remainder 67
    const ErrorModel p8(8);
    EXPECT_FALSE(p8.hit(0)); // 0 < 1
    EXPECT_TRUE(p8.hit(1));
    EXPECT_FALSE(p8.hit(9));
    const ErrorModel p32774(32774);
    EXPECT_TRUE(p32774.hit(32767));
    EXPECT_FALSE(p32774.hit(32766));
}

std::u16string block(char16_t letter, int k) {
    return u"ФАА" + std::u16string(static_cast<std::size_t>(k), letter) + u"KK";
}

struct PassCase {
    std::int32_t p;
    bool errA, errB;   // flags before the pass
    bool markA, markB; // which blocks come out all "*"
    bool errAAfter, errBAfter;
};

class ErrorPass : public ::testing::TestWithParam<PassCase> {};

// p <= 7 hits every test and p = 2147483647 none, so the outcome is fixed; in every case
// the pass draws twice per position, whatever the flags.
TEST_P(ErrorPass, MarksFollowTheFlagsAndBothDrawsAreAlwaysMade) {
    const PassCase& c = GetParam();
    for (int k : {5, 50}) {
        RandomSource random, reference;
        random.seed(77);
        reference.seed(77);
        std::u16string a = block(u'c', k), b = block(u'C', k);
        bool errA = c.errA, errB = c.errB;
        ErrorModel(c.p).pass(random, a, b, errA, errB);
        const std::u16string stars(static_cast<std::size_t>(k) + 5, u'*');
        EXPECT_EQ(a, c.markA ? stars : block(u'c', k));
        EXPECT_EQ(b, c.markB ? stars : block(u'C', k));
        EXPECT_EQ(errA, c.errAAfter);
        EXPECT_EQ(errB, c.errBAfter);
        for (int draw = 0; draw < 2 * (k + 5); ++draw)
            reference.next();
        EXPECT_EQ(random.state(), reference.state()) << "k = " << k;
    }
}

// The pass as stated, one position at a time: the outcome the whole-block pass must equal.
void passByPosition(const ErrorModel& model, RandomSource& random, std::u16string& a,
                    std::u16string& b, bool& errA, bool& errB) {
    for (std::size_t j = 0; j < a.size(); ++j) {
        if (model.hit(random.next()) && !errA) {
            a[j] = u'*';
            errB = true;
        }
        if (model.hit(random.next()) && !errB) {
            b[j] = u'*';
            errA = true;
        }
    }
}

// Mixed hits, every flag state, and blocks longer than the positions worked out at once: the
// marks, flags and generator state after each pass equal the position-by-position pass.
TEST(ErrorModel, PassEqualsThePositionByPositionPass) {
    for (const std::int32_t p : {7, 9, 20, 99, 999}) {
        const ErrorModel model(p);
        for (const std::size_t length : {std::size_t{10}, std::size_t{55}, std::size_t{64},
                                         std::size_t{65}, std::size_t{150}}) {
            RandomSource random, reference;
            random.seed(static_cast<std::uint32_t>(p * 1000 + length));
            reference.seed(static_cast<std::uint32_t>(p * 1000 + length));
            for (int pass = 0; pass < 300; ++pass) {
                const bool startA = pass % 3 == 1, startB = pass % 3 == 2;
                std::u16string a(length, u'a'), b(length, u'B');
                std::u16string refA = a, refB = b;
                bool errA = startA, errB = startB, refErrA = startA, refErrB = startB;
                model.pass(random, a, b, errA, errB);
                passByPosition(model, reference, refA, refB, refErrA, refErrB);
                ASSERT_EQ(a, refA) << "p " << p << " length " << length << " pass " << pass;
                ASSERT_EQ(b, refB) << "p " << p << " length " << length << " pass " << pass;
                ASSERT_EQ(errA, refErrA);
                ASSERT_EQ(errB, refErrB);
                ASSERT_EQ(random.state(), reference.state());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ErrorPass,
    ::testing::Values(
        // A hit on A's block at position 1 sets errB, which stops every test on B's block.
        PassCase{5, false, false, true, false, false, true},
        PassCase{0, false, false, true, false, false, true},
        // A direction already in error: only its own blocks can be marked.
        PassCase{5, true, false, false, true, true, false},
        PassCase{5, false, true, true, false, false, true},
        PassCase{2147483647, false, false, false, false, false, false},
        PassCase{2147483647, true, false, false, false, true, false}));

} // namespace
} // namespace ulvamir
