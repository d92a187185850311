// One lane's run: the rows of a scenario worked out by hand, the same rows and counters
// whichever way the run reached a step (forward, back, again from a checkpoint), and at its end
// the counts of the display-free run.
#include <QtTest>

#include <limits>

#include "LaneRun.h"
#include "LaneSetup.h"
#include "LossScenario.h"
#include "ProtocolRegistry.h"
#include "ProtocolRun.h"
#include "RunParameters.h"

Q_DECLARE_METATYPE(const ulvamir::Protocol*)

namespace {

using ulvamir::AnswerKind;
using ulvamir::ReceiverAction;

bool same(const RowDirection& a, const RowDirection& b) {
    if (a.block != b.block || a.attempt != b.attempt || a.hit != b.hit || a.action != b.action ||
        a.answers.size() != b.answers.size())
        return false;
    for (std::size_t i = 0; i < a.answers.size(); ++i)
        if (a.answers[i].kind != b.answers[i].kind || a.answers[i].block != b.answers[i].block)
            return false;
    return true;
}

bool same(const LaneRow& a, const LaneRow& b) {
    return a.step == b.step && same(a.forward, b.forward) && same(a.backward, b.backward);
}

bool same(const LaneCounters& a, const LaneCounters& b) {
    return a.step == b.step && a.delivered == b.delivered && a.repeats == b.repeats &&
           a.ended == b.ended;
}

LaneSetup setupOf(std::int32_t N, std::int32_t h, std::int32_t p, std::uint32_t seed) {
    LaneSetup setup;
    setup.N = N;
    setup.h = h;
    setup.p = p;
    setup.seed = seed;
    return setup;
}

ulvamir::RunChannel scripted(const char* losses) {
    return ulvamir::RunChannel::scripted(ulvamir::LossScenario::parse(losses));
}

} // namespace

class LaneRunTest : public QObject {
    Q_OBJECT
private slots:
    void goBackNAfterOneLoss();
    void sameRowsWhicheverWay_data();
    void sameRowsWhicheverWay();
    void endCountsAreTheDisplayFreeRuns_data();
    void endCountsAreTheDisplayFreeRuns();
};

// Go-back-N, h = 3, N = 8, losses "2:1". Blocks 0 and 1 go through at steps 1 and 2; block 2
// is hit at step 3, and the transmitter sends on, 3, 4 and 5 at steps 4..6, which the receiver
// throws away (it takes blocks in order only). The negative answer to block 2 is in at step
// 3 + h + 1 = 7, when the transmitter goes back to block 2: 2, 3, 4, 5 again (second
// attempts) at steps 7..10, then 6 and 7 at steps 11 and 12, the last step.
void LaneRunTest::goBackNAfterOneLoss() {
    const ulvamir::Protocol& protocol = *ulvamir::ProtocolRegistry::find("go-back-n");
    LaneRun lane(protocol, setupOf(8, 3, 99, 1), scripted("2:1"));
    QVERIFY(lane.moveTo(100));
    QCOMPARE(lane.at(), 12);
    QVERIFY(lane.ended());
    const std::vector<LaneRow> rows = lane.rows(1, 12);
    QCOMPARE(rows.size(), std::size_t{12});
    const std::int64_t blocks[] = {0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 6, 7};
    const std::int32_t attempts[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowDirection& sent = rows[i].forward;
        QCOMPARE(rows[i].step, static_cast<std::int64_t>(i + 1));
        QCOMPARE(sent.block, blocks[i]);
        QCOMPARE(sent.attempt, attempts[i]);
        QCOMPARE(sent.hit, i == 2);
        const bool thrown = i >= 2 && i <= 5;
        QCOMPARE(sent.action, thrown ? ReceiverAction::Discard : ReceiverAction::Accept);
        QCOMPARE(rows[i].backward.block, std::int64_t{-1});
    }
    // The negative answer reaches the transmitter at step 7, the step it goes back.
    const auto& answers = rows[6].forward.answers;
    QVERIFY(std::any_of(answers.begin(), answers.end(), [](const ulvamir::TraceAnswer& a) {
        return a.kind == AnswerKind::Nak && a.block == 2;
    }));
    // Counters: 12 steps, all 8 delivered, the 4 blocks sent again.
    QCOMPARE(lane.counters().step, 12);
    QCOMPARE(lane.counters().delivered, 8);
    QCOMPARE(lane.counters().repeats, 4);
}

void LaneRunTest::sameRowsWhicheverWay_data() {
    QTest::addColumn<const ulvamir::Protocol*>("protocol");
    QTest::addColumn<std::int32_t>("h");
    for (const ulvamir::Protocol* protocol : ulvamir::ProtocolRegistry::all()) {
        QTest::newRow(std::string(protocol->id).c_str()) << protocol << 3;
        QTest::newRow((std::string(protocol->id) + " h=40").c_str()) << protocol << 40;
    }
}

// A run longer than the rows kept and than several checkpoints apart: the rows and counters
// of each step, seen one step at a time, are those a direct move shows, those made again
// from a checkpoint, and those after going back to the step.
void LaneRunTest::sameRowsWhicheverWay() {
    QFETCH(const ulvamir::Protocol*, protocol);
    QFETCH(std::int32_t, h);
    const LaneSetup setup = setupOf(3000, h, 199, 5);
    const auto channel = ulvamir::RunChannel::seeded(setup.seed);
    LaneRun stepwise(*protocol, setup, channel);
    std::vector<LaneRow> rows;
    std::vector<LaneCounters> counters{stepwise.counters()};
    const std::int64_t most = 2600;
    while (stepwise.at() < most && !stepwise.ended()) {
        QVERIFY(stepwise.moveTo(stepwise.at() + 1));
        const auto row = stepwise.rows(stepwise.at(), stepwise.at());
        QCOMPARE(row.size(), std::size_t{1});
        rows.push_back(row.front());
        counters.push_back(stepwise.counters());
    }
    const std::int64_t last = stepwise.at();
    QVERIFY2(last > 2 * static_cast<std::int64_t>(LaneRun::kRecent), "the run is too short");

    LaneRun direct(*protocol, setup, channel);
    QVERIFY(direct.moveTo(last));
    QVERIFY(same(direct.counters(), counters.back()));
    for (std::int64_t first = 1; first <= last; first += 97) {
        const std::int64_t to = std::min(last, first + 60);
        const std::vector<LaneRow> again = direct.rows(first, to);
        QCOMPARE(static_cast<std::int64_t>(again.size()), to - first + 1);
        for (const LaneRow& row : again)
            QVERIFY2(same(row, rows[static_cast<std::size_t>(row.step - 1)]),
                     qPrintable(QStringLiteral("step %1").arg(row.step)));
    }
    // Back, forward and back again: the counters of each step, its row, and the state its
    // step-by-step run showed.
    for (const std::int64_t step :
         {last - 1, std::int64_t{1}, last / 2, last - 700, std::int64_t{0}, last}) {
        QVERIFY(direct.moveTo(step));
        QCOMPARE(direct.at(), step);
        QVERIFY2(same(direct.counters(), counters[static_cast<std::size_t>(step)]),
                 qPrintable(QStringLiteral("step %1").arg(step)));
        if (step > 0) {
            const auto row = direct.rows(step, step);
            QVERIFY(row.size() == 1 && same(row.front(), rows[static_cast<std::size_t>(step - 1)]));
        }
    }
    // The state after a long move is the state a short one shows.
    LaneRun near(*protocol, setup, channel);
    QVERIFY(near.moveTo(last - 1));
    QVERIFY(near.moveTo(last));
    QVERIFY(direct.moveTo(last));
    for (const bool backward : {false, true}) {
        const DirectionState& a = direct.state(backward);
        const DirectionState& b = near.state(backward);
        QCOMPARE(a.acknowledged, b.acknowledged);
        QCOMPARE(a.next, b.next);
        QCOMPARE(a.expected, b.expected);
        QCOMPARE(a.inFlightCount, b.inFlightCount);
        QCOMPARE(a.bufferedCount, b.bufferedCount);
        QCOMPARE(a.blocked, b.blocked);
    }
}

void LaneRunTest::endCountsAreTheDisplayFreeRuns_data() {
    QTest::addColumn<const ulvamir::Protocol*>("protocol");
    QTest::addColumn<LaneSetup>("setup");
    for (const ulvamir::Protocol* protocol : ulvamir::ProtocolRegistry::all()) {
        const std::string id(protocol->id);
        QTest::newRow((id + " p=99").c_str()) << protocol << setupOf(400, 3, 99, 1);
        QTest::newRow((id + " h=1").c_str()) << protocol << setupOf(300, 1, 499, 2);
        QTest::newRow((id + " h=12").c_str()) << protocol << setupOf(500, 12, 199, 77);
        QTest::newRow((id + " N=1").c_str()) << protocol << setupOf(1, 3, 99, 3);
    }
}

// At its end a lane shows the display-free run's steps and repetitions, and every block
// delivered.
void LaneRunTest::endCountsAreTheDisplayFreeRuns() {
    QFETCH(const ulvamir::Protocol*, protocol);
    QFETCH(LaneSetup, setup);
    LaneRun lane(*protocol, setup, ulvamir::RunChannel::seeded(setup.seed));
    QVERIFY(lane.moveTo(std::numeric_limits<std::int64_t>::max()));
    QVERIFY(lane.ended());
    const auto params = ulvamir::RunParameters::validate(setup.N, setup.k, setup.p, setup.h);
    const ulvamir::RunCounts counts =
        protocol->runAt(params, setup.valuesFor(*protocol))->run(setup.seed);
    QCOMPARE(lane.counters().step, counts.steps);
    QCOMPARE(lane.counters().repeats, counts.Nres);
    QCOMPARE(lane.counters().delivered, std::int64_t{setup.N});
}

QTEST_GUILESS_MAIN(LaneRunTest)
#include "LaneRunTest.moc"
