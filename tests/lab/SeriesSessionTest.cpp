// The lab's series session without a window: a series runs to its end, reports its points
// and progress, is cancelled, superseded by the next, and tells a refused plan or a failed
// worker apart.
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>
#include <vector>

#include "SeriesRunner.h"
#include "SeriesSession.h"

using ulvamir::PointResult;
using ulvamir::SeriesPlan;

Q_DECLARE_METATYPE(SeriesSession::Progress)
Q_DECLARE_METATYPE(SeriesSession::Outcome)

namespace {

// Points of a few hundred blocks each: the series ends in moments.
SeriesPlan quickPlan() {
    SeriesPlan plan;
    plan.p = {99, 999, 9999};
    plan.h = {1, 3};
    plan.N = {300};
    plan.runs = 2;
    plan.seed = 11;
    return plan;
}

// One point of runs that would take hours: it ends only when cancelled.
SeriesPlan endlessPlan() {
    SeriesPlan plan;
    plan.p = {99};
    plan.N = {2000000000};
    plan.runs = 4;
    return plan;
}

// Every outcome reported, in order.
struct Outcomes {
    explicit Outcomes(SeriesSession& session) {
        QObject::connect(&session, &SeriesSession::finished,
                         [this](const SeriesSession::Outcome& outcome) { all.push_back(outcome); });
    }
    std::vector<SeriesSession::Outcome> all;
};

} // namespace

class SeriesSessionTest : public QObject {
    Q_OBJECT

private slots:
    void aSeriesReportsItsPointsAndEnds();
    void aCancelledSeriesKeepsWhatFinished();
    void aSecondStartSupersedesTheFirst();
    void refusalsAndFailuresAreTold();
};

void SeriesSessionTest::aSeriesReportsItsPointsAndEnds() {
    SeriesSession session;
    Outcomes outcomes(session);
    std::vector<std::size_t> seen; // the store's size at each report
    const auto store = session.start(quickPlan(), 2);
    QVERIFY(store);
    QVERIFY(session.running());
    QCOMPARE(session.store(), store);
    connect(&session, &SeriesSession::progressed, this,
            [&](const SeriesSession::Progress& progress) {
                seen.push_back(store->size());
                QVERIFY(progress.fraction >= 0 && progress.fraction <= 1);
                QVERIFY(progress.counts.runsDone <= progress.counts.runsTotal);
            });
    QSignalSpy finished(&session, &SeriesSession::finished);
    QVERIFY(finished.wait(20000));
    QVERIFY(!session.running());
    QVERIFY(!session.store());
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));

    // Every point, in point order, as the runner gives them, without their per-run counts.
    const std::vector<PointResult> want = ulvamir::SeriesRunner::run(quickPlan(), 1);
    QCOMPARE(store->size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        QCOMPARE((*store)[i].index, static_cast<std::int64_t>(i));
        QCOMPARE((*store)[i].point, want[i].point);
        QCOMPARE((*store)[i].Nres, want[i].Nres);
        QVERIFY((*store)[i].perRun.empty());
    }
    QCOMPARE(outcomes.all.size(), std::size_t(1));
    const SeriesSession::Outcome& end = outcomes.all.front();
    QVERIFY(!end.cancelled);
    QVERIFY(end.failure.isEmpty());
    QCOMPARE(end.progress.counts.runsDone, quickPlan().totalRuns());
    QCOMPARE(end.progress.counts.runsTotal, quickPlan().totalRuns());
    QCOMPARE(end.progress.fraction, 1.0);
}

void SeriesSessionTest::aCancelledSeriesKeepsWhatFinished() {
    // A quick point first, then one that never ends by itself: the first stays when cancelled.
    SeriesPlan plan = endlessPlan();
    plan.N = {300, 2000000000};
    SeriesSession session;
    Outcomes outcomes(session);
    const auto store = session.start(plan, 1);
    QSignalSpy progressed(&session, &SeriesSession::progressed);
    QTRY_VERIFY_WITH_TIMEOUT(store->size() == 1 && !progressed.isEmpty(), 20000);
    QVERIFY(session.running());
    // The estimate of the time left waits for a share of the work done.
    SeriesSession::Progress early;
    early.fraction = 0.001;
    early.seconds = 10;
    QVERIFY(!early.secondsLeft());
    SeriesSession::Progress half;
    half.fraction = 0.5;
    half.seconds = 10;
    QCOMPARE(half.secondsLeft().value_or(-1), 10.0);

    QSignalSpy finished(&session, &SeriesSession::finished);
    session.cancel();
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    QVERIFY(!session.running());
    QCOMPARE(outcomes.all.size(), std::size_t(1));
    QVERIFY(outcomes.all.front().cancelled);
    QVERIFY(outcomes.all.front().failure.isEmpty());
    QCOMPARE(store->size(), std::size_t(1));
    QCOMPARE((*store)[0].point.N, 300);
    session.cancel(); // nothing runs: nothing more is told
    QCOMPARE(outcomes.all.size(), std::size_t(1));
}

void SeriesSessionTest::aSecondStartSupersedesTheFirst() {
    SeriesSession session;
    Outcomes outcomes(session);
    const auto first = session.start(endlessPlan(), 1);
    // The first series ends, cancelled, before the second starts; one series runs at a time.
    const auto second = session.start(quickPlan(), 2);
    QCOMPARE(outcomes.all.size(), std::size_t(1));
    QVERIFY(outcomes.all.front().cancelled);
    QCOMPARE(first->size(), std::size_t(0));
    QVERIFY(session.running());
    QCOMPARE(session.store(), second);
    QSignalSpy finished(&session, &SeriesSession::finished);
    QVERIFY(finished.wait(20000));
    QCOMPARE(outcomes.all.size(), std::size_t(2));
    QVERIFY(!outcomes.all.back().cancelled);
    QCOMPARE(static_cast<std::int64_t>(second->size()), quickPlan().pointCount());
    QCOMPARE(first->size(), std::size_t(0)); // no call meant for the first reached it later

    // A series the window abandoned (on closing) is not told when the next one supersedes it.
    session.start(endlessPlan(), 1);
    session.abandon();
    const auto third = session.start(quickPlan(), 1);
    QCOMPARE(outcomes.all.size(), std::size_t(2));
    QVERIFY(finished.wait(20000));
    QCOMPARE(outcomes.all.size(), std::size_t(3));
    QVERIFY(!outcomes.all.back().cancelled);
    QCOMPARE(static_cast<std::int64_t>(third->size()), quickPlan().pointCount());
}

void SeriesSessionTest::refusalsAndFailuresAreTold() {
    SeriesSession session;
    Outcomes outcomes(session);
    const auto running = session.start(endlessPlan(), 1);

    // A plan the runner refuses starts nothing and leaves the running series going.
    SeriesPlan refused = quickPlan();
    refused.k = {4};
    QVERIFY_THROWS_EXCEPTION(std::exception, session.start(refused, 1));
    QVERIFY(session.running());
    QCOMPARE(session.store(), running);
    QVERIFY(outcomes.all.empty());

    // A worker's error ends the series: told with its reason, the points before it kept.
    session.setRunnerPreparation([](ulvamir::SeriesRunner& runner) {
        runner.setRunHook([](std::int64_t point, std::int64_t) {
            if (point == 3)
                throw std::runtime_error("injected failure");
        });
    });
    SeriesPlan failing = quickPlan();
    failing.p = {99, 199, 499, 999, 1999, 4999};
    failing.h = {1};
    const auto store = session.start(failing, 1);
    QCOMPARE(outcomes.all.size(), std::size_t(1)); // the endless one, superseded
    QSignalSpy finished(&session, &SeriesSession::finished);
    QVERIFY(finished.wait(20000));
    QCOMPARE(outcomes.all.size(), std::size_t(2));
    QVERIFY(outcomes.all.back().cancelled);
    QCOMPARE(outcomes.all.back().failure, QStringLiteral("the series failed: injected failure"));
    QCOMPARE(store->size(), std::size_t(3));
}

QTEST_GUILESS_MAIN(SeriesSessionTest)
#include "SeriesSessionTest.moc"
