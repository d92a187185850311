// Whole runs in experiment mode: the protocol write by write, its logs and its edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Conversions.h"
#include "NullSurface.h"
#include "ParameterError.h"
#include "ProtocolOracle.h"
#include "RecorderSurface.h"
#include "RunState.h"
#include "ScriptedPacer.h"
#include "SharedDisplay.h"
#include "Text.h"
#include "TransmitLoop.h"

namespace ulvamir {
namespace {

using test::ProtocolOracle;
using test::RecorderSurface;
using test::ScriptedPacer;
using Kind = RecorderSurface::Kind;
using Lines = std::vector<std::u16string>;

struct Params {
    std::int32_t N, k, p, h;
};

struct Run {
    RunState state;
    RecorderSurface surface{state.repeaters};
    ScriptedPacer pacer;
};

RunParameters paramsOf(const Params& c) {
    return RunParameters::validate(c.N, c.k, c.p, c.h);
}

std::unique_ptr<Run> runHeadless(const Params& c, std::uint32_t seed) {
    auto run = std::make_unique<Run>();
    run->state.NoDelay = true;
    TransmitLoop(run->state, run->surface, paramsOf(c), run->pacer, seed);
    return run;
}

// Data fields 0..count-1 of a station, as its partner's log must hold them.
Lines dataFields(char16_t first, std::int32_t k, std::int64_t count) {
    Lines lines;
    for (std::int64_t n = 0; n < count; ++n)
        lines.emplace_back(static_cast<std::size_t>(k), static_cast<char16_t>(first + n % 26));
    return lines;
}

// Runs to the end and compares every write with what the protocol's rules give.
void checkWholeRun(const Params& c, std::uint32_t seed, std::int64_t* episodes = nullptr) {
    SCOPED_TRACE(::testing::Message() << "N=" << c.N << " k=" << c.k << " p=" << c.p << " h=" << c.h
                                      << " seed=" << seed);
    const auto run = runHeadless(c, seed);
    ProtocolOracle oracle(c.N, c.k, c.h);
    const std::vector<RecorderSurface::Write>& got = run->surface.writes();
    const std::vector<RecorderSurface::Write> want = oracle.expectedWrites(got);
    for (const std::string& problem : oracle.problems())
        ADD_FAILURE() << problem;
    const std::size_t common = std::min(got.size(), want.size());
    for (std::size_t n = 0; n < common; ++n)
        ASSERT_EQ(got[n], want[n]) << "write " << n;
    ASSERT_EQ(got.size(), want.size());

    EXPECT_EQ(run->state.Nsent.load(), c.N);
    EXPECT_EQ(run->state.Nres.load(), oracle.episodes());
    EXPECT_EQ(run->state.Steps.load(), oracle.steps());
    EXPECT_EQ(run->surface.batches(), oracle.steps());
    EXPECT_FALSE(run->surface.batchMisuse());
    EXPECT_TRUE(run->state.Finished.load());
    EXPECT_EQ(run->pacer.delays, 0);
    if (episodes)
        *episodes += oracle.episodes();
}

// Every data field reaches each log exactly once and in order; each episode costs h
// repetition steps and one return step on top of the N normal steps.
class WalkThrough : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(WalkThrough, EveryDataFieldReachesEachLogOnceInOrder) {
    const std::int32_t h = GetParam();
    const Params c{200, 5, 99, h};
    std::int64_t episodes = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        checkWholeRun(c, seed, &episodes);
        const auto run = runHeadless(c, seed);
        const std::int64_t nres = run->state.Nres.load();
        EXPECT_EQ(run->state.Steps.load(), c.N + nres * (std::int64_t{h} + 1));
        EXPECT_EQ(run->surface.log(Station::A), dataFields(u'A', c.k, c.N)) << "seed " << seed;
        EXPECT_EQ(run->surface.log(Station::B), dataFields(u'a', c.k, c.N)) << "seed " << seed;
    }
    EXPECT_GT(episodes, 40);
}

INSTANTIATE_TEST_SUITE_P(RepeaterCapacities, WalkThrough, ::testing::Values(1, 2, 3, 5, 8));

class Configurations : public ::testing::TestWithParam<Params> {};

TEST_P(Configurations, FollowTheProtocolWriteByWrite) {
    for (std::uint32_t seed : {3u, 1700000000u})
        checkWholeRun(GetParam(), seed);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeParameters, Configurations,
    ::testing::Values(Params{0, 5, 99, 3},          // no step at all
                      Params{3, 5, 0, 3},           // N = h: every test would hit, none is made
                      Params{2, 5, 0, 5},           // N < h
                      Params{10, 5, 0, 3},          // errors only on the first N - h blocks
                      Params{40, 5, 5, 1},          // h = 1: the finding step switches at once
                      Params{60, 50, 99, 4},        // 55 positions per block
                      Params{50, 5, 2147483647, 3}, // p + 1 beyond 32 bits: no errors
                      Params{300, 7, 199, 26}));

TEST(TransmitLoop, NZeroEndsAtOnce) {
    const auto run = runHeadless({0, 5, 99, 3}, 1);
    EXPECT_TRUE(run->state.Finished.load());
    EXPECT_EQ(run->state.Nsent.load(), 0);
    EXPECT_EQ(run->state.Nres.load(), 0);
    EXPECT_EQ(run->surface.batches(), 0);
    EXPECT_EQ(run->surface.writes().back().kind, Kind::ProgressMax);
}

// N <= h: no block can be corrupted, even with p = 0, so N steps and N lines per log.
TEST(TransmitLoop, NAtMostHSendsEverythingClean) {
    for (const Params c : {Params{3, 5, 0, 3}, Params{2, 5, 0, 5}}) {
        const auto run = runHeadless(c, 1);
        EXPECT_EQ(run->state.Steps.load(), c.N);
        EXPECT_EQ(run->surface.log(Station::A), dataFields(u'A', 5, c.N));
        EXPECT_EQ(run->surface.log(Station::B), dataFields(u'a', 5, c.N));
        for (const auto& w : run->surface.writes())
            EXPECT_EQ(w.text.find(u'*'), std::u16string::npos);
    }
}

// The text B receives from A in the normal step of each block.
Lines receivedByB(const RecorderSurface& surface) {
    Lines out;
    const auto& writes = surface.writes();
    for (std::size_t n = 0; n < writes.size(); ++n)
        if (writes[n].kind == Kind::RepeaterPush && writes[n].station == Station::B)
            out.push_back(writes.at(n + 4).text); // after A rT, B rT, A rR comes B rR
    return out;
}

// p = 0 hits every test: A's block is all "*" (which blocks every test of B's) whenever
// errA is clear and the block is allowed errors; with N = 10 and h = 3 only blocks 0..6
// are. Episodes: blocks 0-2, 3-5 and 6-8 (7 and 8 clean but blocked), block 9 clean.
TEST(TransmitLoop, OnlyTheFirstNMinusHBlocksCarryErrors) {
    const auto run = runHeadless({10, 5, 0, 3}, 1);
    const std::u16string stars(10, u'*');
    const Lines got = receivedByB(run->surface);
    ASSERT_EQ(got.size(), 10u);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(got[n], n < 7 ? stars : u"ФАА" + dataFields(u'a', 5, 10)[n] + u"KK") << n;
    EXPECT_EQ(run->state.Nres.load(), 3);
    EXPECT_EQ(run->state.Steps.load(), 10 + 3 * 4);
    EXPECT_EQ(run->surface.log(Station::B), dataFields(u'a', 5, 10));
}

// Every limit of a run, at both sides, in the order the fields are checked.
TEST(RunParameters, LimitsAreCheckedInOrder) {
    struct Case {
        std::int32_t N, k, p, h;
        const char16_t* refusal; // nullptr: accepted
    };
    const std::u16string kK = u"Длина поля данных должна быть от 5 до 50 байт";
    const std::u16string kN = u"Кол-во передаваемых блоков не может быть отрицательным";
    const std::u16string kP = u"Параметр, определяющий ошибку, не может быть отрицательным";
    const std::u16string kH = u"Емкость накопителя - повторителя должна быть от 1 до 10000000";
    const Case cases[] = {
        {0, 5, 0, 1, nullptr},
        {2147483647, 50, 2147483647, 10000000, nullptr},
        {10, 4, 99, 3, kK.c_str()},
        {10, 51, 99, 3, kK.c_str()},
        {-1, 5, 99, 3, kN.c_str()},
        {10, 5, -1, 3, kP.c_str()},
        {10, 5, 99, 0, kH.c_str()},
        {10, 5, 99, -1, kH.c_str()},
        {10, 5, 99, -2147483647 - 1, kH.c_str()},
        {10, 5, 99, 10000001, kH.c_str()},
        {-1, 4, -1, 0, kK.c_str()}, // k first
        {-1, 5, -1, 0, kN.c_str()}, // then N
        {1, 5, -1, 0, kP.c_str()},  // then p, then h
    };
    EXPECT_EQ(RunParameters::kMinK, 5);
    EXPECT_EQ(RunParameters::kMaxK, 50);
    EXPECT_EQ(RunParameters::kMinH, 1);
    EXPECT_EQ(RunParameters::kMaxH, 10000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.N << " " << c.k << " " << c.p << " " << c.h);
        const RunInputs texts{IntToStr(c.N), IntToStr(c.k), IntToStr(c.p), IntToStr(c.h)};
        if (!c.refusal) {
            const RunParameters params = RunParameters::validate(c.N, c.k, c.p, c.h);
            EXPECT_EQ(params.N(), c.N);
            EXPECT_EQ(params.k(), c.k);
            EXPECT_EQ(params.p(), c.p);
            EXPECT_EQ(params.h(), c.h);
            EXPECT_EQ(RunParameters::parse(texts), params);
            continue;
        }
        for (int viaText = 0; viaText < 2; ++viaText) {
            try {
                if (viaText)
                    RunParameters::parse(texts);
                else
                    RunParameters::validate(c.N, c.k, c.p, c.h);
                ADD_FAILURE() << "accepted";
            } catch (const ParameterError& e) {
                EXPECT_EQ(e.message(), c.refusal);
            }
        }
    }
}

// p = 5 marks every position of A's block in the first step allowed errors; errB is set at
// position 1, so B's block stays clean and A keeps logging.
TEST(TransmitLoop, PFiveMarksAllOfAsFirstBlock) {
    const auto run = runHeadless({10, 5, 5, 3}, 1);
    const auto& w = run->surface.writes();
    // Start of run (4 writes), then Ainf, Binf, two pushes, the two transmitter rows.
    ASSERT_GT(w.size(), 14u);
    EXPECT_EQ(w[10], (RecorderSurface::Write{Kind::Timeline, Station::A, 1, u"ФААAAAAAKK", {}}));
    EXPECT_EQ(w[11], (RecorderSurface::Write{Kind::Timeline, Station::B, 1, u"**********", {}}));
    EXPECT_EQ(w[12], (RecorderSurface::Write{Kind::ProgressPosition, Station::A, 1, {}, {}}));
    EXPECT_EQ(w[13], (RecorderSurface::Write{Kind::Log, Station::A, 0, u"AAAAA", {}}));
    EXPECT_NE(w[14].kind, Kind::Log);
}

// Timeline groups with h = 3 and an error found in the step that uses group 0 (p = 5):
// normal steps 0, 1, 2 with "Запрос" in 3, repetitions 4, 5, 0, the return step none,
// the next normal step 1.
TEST(TransmitLoop, TimelineGroupsOfAnEpisodeWithHThree) {
    RunState state;
    state.NoDelay = true;
    RecorderSurface surface(state.repeaters);
    ScriptedPacer pacer;
    std::vector<std::size_t> ends{0};
    surface.onBatchEnd = [&](int batches) {
        ends.push_back(surface.writes().size());
        if (batches == 8)
            state.StopRequested = true;
    };
    TransmitLoop(state, surface, RunParameters::validate(10, 5, 5, 3), pacer, 1u);
    ASSERT_EQ(ends.size(), 9u);

    const std::vector<std::vector<int>> groups{{0}, {1}, {2, 3}, {4}, {5}, {0}, {}, {1}};
    for (std::size_t step = 0; step < groups.size(); ++step) {
        std::vector<int> seen;
        for (std::size_t n = ends[step]; n < ends[step + 1]; ++n) {
            const auto& w = surface.writes()[n];
            if (w.kind == Kind::Timeline &&
                (seen.empty() || seen.back() != static_cast<int>(w.number / 3)))
                seen.push_back(static_cast<int>(w.number / 3));
        }
        EXPECT_EQ(seen, groups[step]) << "step " << step;
    }
    for (Station s : {Station::A, Station::B})
        for (int row : {9, 10})
            EXPECT_EQ(surface.timeline(s, row), u"Запрос");
    // B found the error, so in the repetition of group 5 A sends block 1 ("bbbbb") to B
    // with its header, B's transmitter row shows its data field only, A's receiver is blocked.
    EXPECT_EQ(surface.timeline(Station::A, 15), u"ФААbbbbbKK");
    EXPECT_EQ(surface.timeline(Station::B, 16), u"ФААbbbbbKK");
    EXPECT_EQ(surface.timeline(Station::B, 15), u"BBBBBKK");
    EXPECT_EQ(surface.timeline(Station::A, 16), u"Блокировка");
}

TEST(TransmitLoop, SameSeedSameRun) {
    const Params c{500, 5, 99, 3};
    const auto first = runHeadless(c, 4242);
    const auto second = runHeadless(c, 4242);
    EXPECT_GT(first->state.Nres.load(), 0);
    EXPECT_EQ(first->surface.writes(), second->surface.writes());
    EXPECT_EQ(first->state.Nres.load(), second->state.Nres.load());
}

// The largest h: no block may be corrupted (N - h < 0) and the run's repeaters keep only the
// 100000 entries pushed, at the bottom of their 10000000 rows.
TEST(TransmitLoop, HugeRepeaterStaysSmall) {
    constexpr std::int32_t h = RunParameters::kMaxH, N = 100000;
    RunState state;
    state.NoDelay = true;
    SharedDisplay display;
    ScriptedPacer pacer;
    TransmitLoop(state, display, RunParameters::validate(N, 5, 0, h), pacer, 1u);
    EXPECT_EQ(state.Nsent.load(), N);
    EXPECT_EQ(state.Nres.load(), 0);
    EXPECT_EQ(state.Steps.load(), N);
    for (Station s : {Station::A, Station::B}) {
        const char16_t first = s == Station::A ? u'a' : u'A';
        EXPECT_EQ(state.repeaters.view(s).rows, h);
        // One byte a row, in chunks: the rows written and at most one chunk more.
        EXPECT_LE(state.repeaters.storedBytes(s),
                  static_cast<std::size_t>(N) + StorageRepeater::kChunkRows);
        EXPECT_EQ(state.repeaters.row(s, h - 1), dataFields(first, 5, N).back());
        EXPECT_EQ(state.repeaters.row(s, h - N), dataFields(first, 5, 1).front());
        EXPECT_EQ(state.repeaters.row(s, h - N - 1), u"");
    }
}

// A surface that shows nothing runs the same protocol: the counters and repeaters come out
// as with a surface that records everything.
TEST(TransmitLoop, NullSurfaceGivesTheSameRun) {
    const Params c{2000, 5, 99, 4};
    const auto recorded = runHeadless(c, 77);
    RunState state;
    state.NoDelay = true;
    NullSurface nothing;
    ScriptedPacer pacer;
    TransmitLoop(state, nothing, paramsOf(c), pacer, 77u);
    EXPECT_GT(state.Nres.load(), 0);
    EXPECT_EQ(state.Nres.load(), recorded->state.Nres.load());
    EXPECT_EQ(state.Nsent.load(), c.N);
    EXPECT_EQ(state.Steps.load(), recorded->state.Steps.load());
    for (Station s : {Station::A, Station::B})
        EXPECT_EQ(state.repeaters.rows(s), recorded->state.repeaters.rows(s));
}

} // namespace
} // namespace ulvamir
