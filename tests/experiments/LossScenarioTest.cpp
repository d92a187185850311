// Loss scenarios: parsing and refusals, the file format, and runs under a scenario worked out
// by hand from each protocol's rules, event by event.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BlockingRun.h"
#include "GoBackNRun.h"
#include "LossScenario.h"
#include "ProtocolRegistry.h"
#include "SelectiveRepeatRun.h"
#include "StopAndWaitRun.h"
#include "TraceSurface.h"

namespace ulvamir {
namespace {

// What a step reports, in a form a table can spell out.
struct Seen {
    std::int64_t step;
    TraceDirection direction;
    std::int64_t block;
    std::int32_t attempt;
    bool hit;
    ReceiverAction action;
    std::vector<TraceAnswer> answers;
    std::int64_t expected;
    std::vector<std::int64_t> buffered;
    bool blocked;
};

class Recorder : public TraceSurface {
public:
    void step(const TraceStep& e) override {
        seen.push_back(Seen{e.step,
                            e.direction,
                            e.block,
                            e.attempt,
                            e.hit,
                            e.action,
                            {e.answers.begin(), e.answers.end()},
                            e.expected,
                            {e.buffered.begin(), e.buffered.end()},
                            e.blocked});
    }
    std::vector<Seen> seen;
};

struct Traced {
    std::vector<Seen> seen;
    RunCounts counts;
};

Traced traceOf(const ProtocolRun& run, const std::string& losses) {
    const auto traced = run.traced(RunChannel::scripted(LossScenario::parse(losses)));
    Recorder recorder;
    while (!traced->finished())
        traced->step(recorder);
    return {recorder.seen, traced->counts()};
}

RunParameters params(std::int32_t N, std::int32_t h) {
    return RunParameters::validate(N, 5, 99, h);
}

constexpr auto A = ReceiverAction::Accept, D = ReceiverAction::Discard, F = ReceiverAction::Buffer,
               B = ReceiverAction::Block, X = ReceiverAction::None;
constexpr auto ack = AnswerKind::Ack, nak = AnswerKind::Nak, request = AnswerKind::Request;

// One expected step of one direction: block and attempt (-1, 0: nothing sent), hit, the
// receiver's action and the answers that come in.
struct Expect {
    std::int64_t block;
    std::int32_t attempt;
    bool hit;
    ReceiverAction action;
    std::vector<TraceAnswer> answers;
};

void expectSteps(const std::vector<Seen>& seen, const std::vector<Expect>& expected,
                 TraceDirection direction = TraceDirection::AtoB) {
    std::vector<const Seen*> mine;
    for (const Seen& s : seen)
        if (s.direction == direction)
            mine.push_back(&s);
    ASSERT_EQ(mine.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        EXPECT_EQ(mine[i]->step, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(mine[i]->block, expected[i].block);
        EXPECT_EQ(mine[i]->attempt, expected[i].attempt);
        EXPECT_EQ(mine[i]->hit, expected[i].hit);
        EXPECT_EQ(mine[i]->action, expected[i].action);
        EXPECT_EQ(mine[i]->answers, expected[i].answers);
    }
}

// Go-back-N, h = 3 (an answer comes in 4 steps after its block), N = 8, block 2's first
// sending hit. Steps 1-6 send 0..5: 0 and 1 are accepted; 2 is hit, thrown away and answered
// negatively; 3, 4, 5 come out of order and are thrown away unanswered. The answers to steps
// 1 and 2 (positive) come in at steps 5 and 6; the negative one to step 3 at step 7, which
// sends 2 again (attempt 2); 3, 4, 5 follow (their second sendings), then 6 and 7 (first).
// So the blocks go 0 1 2 3 4 5 2 3 4 5 6 7, 12 steps, 4 retransmissions; the positive answers
// to steps 7 and 8 (blocks 2, 3) come in at steps 11 and 12.
TEST(LossScenario, GoBackNGoesBackToTheHitBlock) {
    const GoBackNRun run(params(8, 3));
    const Traced r = traceOf(run, "2:1");
    expectSteps(r.seen, {{0, 1, false, A, {}},
                         {1, 1, false, A, {}},
                         {2, 1, true, D, {}},
                         {3, 1, false, D, {}},
                         {4, 1, false, D, {{ack, 0}}},
                         {5, 1, false, D, {{ack, 1}}},
                         {2, 2, false, A, {{nak, 2}}},
                         {3, 2, false, A, {}},
                         {4, 2, false, A, {}},
                         {5, 2, false, A, {}},
                         {6, 1, false, A, {{ack, 2}}},
                         {7, 1, false, A, {{ack, 3}}}});
    EXPECT_EQ(r.counts, (RunCounts{4, 8, 12, false}));
}

// Stop-and-wait, h = 3, N = 3, block 1's first sending hit. Block 0 goes at step 1 and is
// accepted; its positive answer comes in at step 5, which sends block 1: hit, thrown away,
// answered negatively; that answer comes in at step 9, which sends block 1 again (attempt 2),
// accepted; its answer at step 13 lets block 2 go, accepted: the run ends at step 13
// ((h + 1) T - h with T = 4 transmissions), one retransmission; steps in between send nothing.
TEST(LossScenario, StopAndWaitWaitsAndSendsTheHitBlockAgain) {
    const StopAndWaitRun run(params(3, 3));
    const Traced r = traceOf(run, "1:1");
    const Expect idle{-1, 0, false, X, {}};
    expectSteps(r.seen, {{0, 1, false, A, {}},
                         idle,
                         idle,
                         idle,
                         {1, 1, true, D, {{ack, 0}}},
                         idle,
                         idle,
                         idle,
                         {1, 2, false, A, {{nak, 1}}},
                         idle,
                         idle,
                         idle,
                         {2, 1, false, A, {{ack, 1}}}});
    EXPECT_EQ(r.counts, (RunCounts{1, 3, 13, false}));
}

// Selective repeat, h = 3, N = 6, block 1's first sending hit. Steps 1-5 send 0..4: 0 is
// accepted; 1 is hit and answered negatively; 2, 3, 4 are good but 1 is missing, so the
// receiver keeps them. The negative answer to step 2 comes in at step 6, which sends block 1
// again: accepted, and 2, 3, 4 with it (the receiver now expects 5). Step 7 sends 5, accepted:
// 7 steps, one retransmission.
TEST(LossScenario, SelectiveRepeatKeepsTheBlocksBehindTheHitOne) {
    const SelectiveRepeatRun run(params(6, 3));
    const Traced r = traceOf(run, "1:1");
    expectSteps(r.seen, {{0, 1, false, A, {}},
                         {1, 1, true, D, {}},
                         {2, 1, false, F, {}},
                         {3, 1, false, F, {}},
                         {4, 1, false, F, {{ack, 0}}},
                         {1, 2, false, A, {{nak, 1}}},
                         {5, 1, false, A, {{ack, 2}}}});
    const std::vector<std::vector<std::int64_t>> buffers{{}, {}, {2}, {2, 3}, {2, 3, 4}, {}, {}};
    const std::vector<std::int64_t> expecting{1, 1, 1, 1, 1, 5, 6};
    for (std::size_t i = 0; i < r.seen.size(); ++i) {
        EXPECT_EQ(r.seen[i].buffered, buffers[i]) << "step " << i + 1;
        EXPECT_EQ(r.seen[i].expected, expecting[i]) << "step " << i + 1;
    }
    EXPECT_EQ(r.counts, (RunCounts{1, 6, 7, false}));
}

// The blocking protocol, h = 3, N = 10, one error each way: A's block 2 and B's block 6.
// Steps 1-2 send blocks 0, 1 both ways. Step 3: A's block 2 is hit, B's receiver finds the
// error and throws it away (A's receiver takes B's block 2). Steps 4, 5 send 3, 4: B's
// receiver is blocked; at step 5, the episode's h-th normal step, it re-requests from block 2
// (the answer A's transmitter gets). Steps 6-8 repeat 2, 3, 4 both ways (attempt 2): B's
// receiver takes them, A's is blocked (it has them). Step 9 returns to normal, sending
// nothing. Steps 10, 11 send 5, 6; at 11 B's block 6 is hit and A's receiver throws it away;
// 12, 13 send 7, 8 with A's receiver blocked, and at 13 it re-requests from 6; 14-16 repeat
// 6, 7, 8; 17 returns; 18 sends block 9, the last. 18 steps = N + 2 (h + 1), two re-requests.
TEST(LossScenario, BlockingStopsBothWaysForAnErrorEitherWay) {
    const BlockingRun run(params(10, 3));
    const Traced r = traceOf(run, "A2:1, B6:1");
    const Expect back{-1, 0, false, X, {}};
    expectSteps(r.seen,
                {{0, 1, false, A, {}},
                 {1, 1, false, A, {}},
                 {2, 1, true, D, {}},
                 {3, 1, false, B, {}},
                 {4, 1, false, B, {{request, 2}}},
                 {2, 2, false, A, {}},
                 {3, 2, false, A, {}},
                 {4, 2, false, A, {}},
                 back,
                 {5, 1, false, A, {}},
                 {6, 1, false, A, {}},
                 {7, 1, false, A, {}},
                 {8, 1, false, A, {}},
                 {6, 2, false, B, {}},
                 {7, 2, false, B, {}},
                 {8, 2, false, B, {}},
                 back,
                 {9, 1, false, A, {}}},
                TraceDirection::AtoB);
    expectSteps(r.seen,
                {{0, 1, false, A, {}},
                 {1, 1, false, A, {}},
                 {2, 1, false, A, {}},
                 {3, 1, false, A, {}},
                 {4, 1, false, A, {}},
                 {2, 2, false, B, {}},
                 {3, 2, false, B, {}},
                 {4, 2, false, B, {}},
                 back,
                 {5, 1, false, A, {}},
                 {6, 1, true, D, {}},
                 {7, 1, false, B, {}},
                 {8, 1, false, B, {{request, 6}}},
                 {6, 2, false, A, {}},
                 {7, 2, false, A, {}},
                 {8, 2, false, A, {}},
                 back,
                 {9, 1, false, A, {}}},
                TraceDirection::BtoA);
    EXPECT_EQ(r.counts, (RunCounts{2, 10, 18, false}));
}

// The blocking protocol hits only first sendings of blocks below N - h, and one direction in
// an episode, as its error pass does: the other items have no effect.
TEST(LossScenario, BlockingPassesByHitsItsErrorPassWouldNotMake) {
    const BlockingRun run(params(10, 3));
    const Traced none = traceOf(run, "");
    struct Case {
        const char* losses;
        std::int64_t Nres;
    };
    for (const Case& c : {Case{"7:1, B8:1, 9:1", 0}, Case{"3:2", 0}, Case{"2:1, B2:1", 1},
                          Case{"2:1, B3:1, B4:1", 1}, Case{"6:1", 1}}) {
        SCOPED_TRACE(c.losses);
        const Traced r = traceOf(run, c.losses);
        EXPECT_EQ(r.counts.Nres, c.Nres);
        EXPECT_EQ(r.counts.steps, none.counts.steps + c.Nres * 4);
        EXPECT_EQ(run.run(RunChannel::scripted(LossScenario::parse(c.losses))), r.counts);
    }
    // A tie goes to A's block: B's receiver is in error, A's takes B's block 2.
    const Traced tie = traceOf(run, "2:1, B2:1");
    EXPECT_TRUE(tie.seen[4].hit);
    EXPECT_FALSE(tie.seen[5].hit);
    EXPECT_EQ(tie.seen[5].action, A);
    EXPECT_TRUE(tie.seen[6].blocked); // B's receiver, at step 4
}

// The same scenario means the same thing for every protocol: a sending is hit exactly when the
// scenario names its block and attempt (A -> B), and the run under the scenario, display-free,
// gives the traced counts.
TEST(LossScenario, EverySendingIsHitExactlyWhenNamed) {
    const std::string losses = "0:1, 3:1, 3:2, 4:1, 9:1, 9:2, 9:3, 15:1, 16:1, 17:1";
    const LossScenario scenario = LossScenario::parse(losses);
    for (const Protocol* protocol : ProtocolRegistry::all()) {
        if (protocol == &BlockingRun::kProtocol)
            continue; // its error pass leaves some sendings unhit (the test above)
        for (const std::int32_t h : {1, 3, 6}) {
            SCOPED_TRACE(testing::Message() << protocol->id << " h=" << h);
            const auto run = protocol->makeRun(params(20, h));
            const Traced r = traceOf(*run, losses);
            std::int64_t hits = 0;
            for (const Seen& s : r.seen) {
                if (s.block < 0)
                    continue;
                EXPECT_EQ(s.hit, scenario.hits(TraceDirection::AtoB, s.block, s.attempt))
                    << "block " << s.block << " attempt " << s.attempt;
                hits += s.hit ? 1 : 0;
            }
            EXPECT_GE(hits, 7); // every first sending named, and 3's and 9's repetitions
            EXPECT_EQ(run->run(RunChannel::scripted(scenario)), r.counts);
        }
    }
}

TEST(LossScenario, ParsesItemsInAnyOrderOnce) {
    const LossScenario s = LossScenario::parse(" 7:2,3:1  B5:1,\t7:1, a3:1 ,, b0:4\n");
    EXPECT_EQ(s.text(), "3:1, 7:1, 7:2, B0:4, B5:1");
    EXPECT_EQ(LossScenario::parse(s.text()), s);
    EXPECT_TRUE(s.hits(TraceDirection::BtoA, 5, 1));
    EXPECT_FALSE(s.hits(TraceDirection::AtoB, 5, 1));
    EXPECT_TRUE(LossScenario::parse("").empty());
}

// A bad item is refused with a message naming it and what is wrong.
TEST(LossScenario, RefusesBadItemsByName) {
    struct Case {
        const char* text;
        const char* named; // what the message must contain
    };
    const Case cases[] = {
        {"3", "«3»: not a loss item"},
        {"3:1, x:1", "«x:1»: the block must be a whole number"},
        {"3:0", "«3:0»: attempts are counted from 1"},
        {"3:-1", "«3:-1»: the attempt must be a whole number"},
        {"-3:1", "«-3:1»: the block must be a whole number"},
        {"C3:1", "«C3:1»: the block"},
        {"3:1:2", "«3:1:2»: the attempt"},
        {"2147483647:1", "«2147483647:1»: the block must be a whole number 0..2147483646"},
        {"3:2147483648", "«3:2147483648»: the attempt must be a whole number 1..2147483647"},
        {"3:1;4:1", "«3:1;4:1»"},
        {":1", "«:1»: the block"},
    };
    for (const Case& c : cases) {
        try {
            LossScenario::parse(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const LossScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
    const LossScenario s = LossScenario::parse("2:1, 8:1, 9:3");
    const auto refusal = [&s](std::int64_t N) { return s.refusal(N); };
    EXPECT_EQ(s.problem(9)->kind, LossProblem::Kind::BeyondRun);
    EXPECT_FALSE(s.problem(10));
    EXPECT_EQ(refusal(9), "«9:3»: block 9 is beyond the run's blocks 0..8");
    EXPECT_EQ(refusal(8), "«8:1»: block 8 is beyond the run's blocks 0..7");
    EXPECT_EQ(refusal(10), "");
    EXPECT_EQ(LossScenario::parse("B0:1").refusal(0),
              "«B0:1»: block 0 is beyond the run, which sends no block");
}

// B -> A items are used only by a protocol that sends both ways; with none among the chosen,
// they are named (the rest of the scenario is fine), and with one, nothing is.
TEST(LossScenario, BackwardItemsNeedAProtocolSendingBothWays) {
    const Protocol* blocking = ProtocolRegistry::find("blocking");
    const Protocol* goBackN = ProtocolRegistry::find("go-back-n");
    const Protocol* selective = ProtocolRegistry::find("selective-repeat");
    ASSERT_TRUE(blocking && goBackN && selective);
    struct Case {
        const char* text;
        std::vector<const Protocol*> protocols;
        std::string unused; // the unused items as text
    };
    for (const Case& c : {Case{"2:1, B3:1, B5:2", {goBackN, selective}, "B3:1, B5:2"},
                          Case{"2:1, B3:1, B5:2", {goBackN, blocking}, ""},
                          Case{"2:1, B3:1", {blocking}, ""}, Case{"2:1, 4:3", {goBackN}, ""}}) {
        const LossScenario s = LossScenario::parse(c.text);
        std::string unused;
        for (const LossScenario::Item& i : s.unusedBy(c.protocols))
            unused += (unused.empty() ? "" : ", ") + LossScenario::itemText(i);
        EXPECT_EQ(unused, c.unused) << c.text;
        const auto problem = s.unusedProblem(c.protocols);
        EXPECT_EQ(problem.has_value(), !c.unused.empty()) << c.text;
        if (problem) {
            EXPECT_EQ(problem->kind, LossProblem::Kind::UnusedWay);
            EXPECT_EQ(problem->english(),
                      "«B3:1»: names the direction B→A, which only the blocking protocol sends; "
                      "choose it with --protocol or drop the item");
        }
    }
}

// The file format: one item per line (or several), '#' comments, blank lines; written and read
// back the same; a bad line is named with its number, and a failed write leaves no file.
TEST(LossScenario, FilesRoundTripAndNameTheBadLine) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("ulvamir-losses-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "one.losses").string();
    const LossScenario s = LossScenario::parse("3:1, 7:1, 7:2, B5:1");
    s.write(path);
    EXPECT_EQ(LossScenario::read(path), s);
    {
        std::ofstream out(path);
        out << "# two errors in a row\n\n3:1   # the first\n7:1, 7:2\r\nB5:1\n";
    }
    EXPECT_EQ(LossScenario::read(path), s);
    {
        std::ofstream out(path);
        out << "3:1\n# fine\n7:0\n";
    }
    try {
        LossScenario::read(path);
        ADD_FAILURE() << "a bad line was taken";
    } catch (const LossScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3: «7:0»"), std::string::npos) << e.what();
    }
    EXPECT_THROW(LossScenario::read((dir / "missing").string()), LossScenarioError);
    EXPECT_THROW(s.write((dir / "no-such-dir" / "x.losses").string()), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-dir"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ulvamir
