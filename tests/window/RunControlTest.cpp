// The run's state machine alone, with no window at all: every transition of its table, the
// signals it gives, and what it leaves in the display between runs.
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "RunControl.h"

using State = RunControl::State;
using Refusal = RunControl::Refusal;

Q_DECLARE_METATYPE(RunControl::State)

namespace {

// Inputs of a run too long to end by itself in a test.
ulvamir::RunInputs longRun(const char16_t* k = u"5") {
    ulvamir::RunInputs inputs;
    inputs.N = u"1000000000";
    inputs.k = k;
    return inputs;
}

ulvamir::RunInputs shortRun(const char16_t* N) {
    ulvamir::RunInputs inputs;
    inputs.N = N;
    return inputs;
}

// A clock that fails when a demo delay asks it the time.
class FailingClock final : public ulvamir::PacerClock {
public:
    Time now() override { throw std::runtime_error("Часы остановились"); }
    void waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, Time) override {}
};

// A run control with what it reported, as a window would see it.
struct Machine {
    explicit Machine(ulvamir::PacerClock& clock = ulvamir::PacerClock::steady())
        : control(display, clock) {
        QObject::connect(&control, &RunControl::stateChanged,
                         [this](RunControl::State s) { states << s; });
        QObject::connect(
            &control, &RunControl::startRefused,
            [this](Refusal kind, const QString& message) { refusals << qMakePair(kind, message); });
        QObject::connect(
            &control, &RunControl::resultsReady,
            [this](std::int32_t nres, std::int32_t nsent) { results << qMakePair(nres, nsent); });
        QObject::connect(&control, &RunControl::runFailed,
                         [this](const QString& message) { failures << message; });
    }

    // The run's end reported: its results shown (or the window idle after a failure).
    bool waitForEnd() {
        return QTest::qWaitFor([&] {
            return control.state() == State::ShowingResults || control.state() == State::Idle;
        });
    }
    bool waitForSteps(std::int32_t sent) {
        return QTest::qWaitFor([&] { return control.runState().Nsent.load() >= sent; });
    }
    // The timelines' activity column as a reader of the display sees it.
    bool timelinesEmpty() {
        const ulvamir::SharedDisplay::Snapshot shown = display.takeChanges();
        for (const auto& station : shown.timeline)
            for (const std::u16string& cell : station)
                if (!cell.empty())
                    return false;
        return true;
    }

    ulvamir::SharedDisplay display;
    RunControl control;
    QList<State> states;
    QList<QPair<Refusal, QString>> refusals;
    QList<QPair<std::int32_t, std::int32_t>> results;
    QStringList failures;
};

} // namespace

class RunControlTest : public QObject {
    Q_OBJECT

private slots:
    void transitions_data();
    void transitions();
    void runEndingByItselfReportsItsResultsOnce();
    void refusedStartChangesNothing_data();
    void refusedStartChangesNothing();
    void startDuringARunChecksTheInputsFirst();
    void startDuringARunShowsItsResultsThenStartsTheNewRun();
    void secondClickOfADoubleClickIsIgnored();
    void stopRightAfterStartWaitsForTheNewRun();
    void workerFailureIsReportedAndTheMachineIdle();
};

void RunControlTest::transitions_data() {
    QTest::addColumn<State>("from");
    QTest::addColumn<QString>("events"); // separated by ";"
    QTest::addColumn<State>("to");
    QTest::addColumn<int>("results"); // results reported, counted once every report is in
    const auto row = [](const char* name, State from, const char* events, State to, int results) {
        QTest::newRow(name) << from << QString::fromLatin1(events) << to << results;
    };
    row("Idle: Start", State::Idle, "Start", State::Running, 0);
    row("Idle: refused Start", State::Idle, "BadStart", State::Idle, 0);
    row("Idle: Pause, Stop, closed, close", State::Idle, "Pause;Stop;closed;close", State::Idle, 0);
    row("Running: Pause", State::Running, "Pause", State::Paused, 0);
    row("Running: Stop", State::Running, "Stop", State::Stopping, 1);
    row("Running: Start", State::Running, "Start", State::Stopping, 1);
    row("Running: refused Start", State::Running, "BadStart", State::Running, 0);
    row("Running: close", State::Running, "close", State::Idle, 0);
    row("Running: the worker ends", State::Running, "Stop;wait", State::ShowingResults, 1);
    row("Paused: Pause", State::Paused, "Pause", State::Running, 0);
    row("Paused: Stop", State::Paused, "Stop", State::Stopping, 1);
    row("Paused: Start", State::Paused, "Start", State::Stopping, 1);
    row("Paused: refused Start", State::Paused, "BadStart", State::Paused, 0);
    row("Paused: close", State::Paused, "close", State::Idle, 0);
    row("Stopping: Pause, Stop, refused Start", State::Stopping, "Pause;Stop;BadStart",
        State::Stopping, 1);
    row("Stopping: the worker ends", State::Stopping, "wait", State::ShowingResults, 1);
    row("Stopping: close", State::Stopping, "close", State::Idle, 0);
    row("ShowingResults: Start, Pause, Stop", State::ShowingResults, "Start;Pause;Stop",
        State::ShowingResults, 1);
    row("ShowingResults: closed", State::ShowingResults, "closed", State::Idle, 1);
    row("ShowingResults: close", State::ShowingResults, "close", State::Idle, 1);
    row("Start during a run: results, then the new run", State::Running, "Start;wait;closed",
        State::Running, 1);
    row("Stopping: Start, then the new run", State::Stopping, "Start;wait;closed", State::Running,
        1);
}

// Each state is reached by the machine's own commands and each event given once; the state
// reached, the flags given to the worker and the results reported are checked.
void RunControlTest::transitions() {
    QFETCH(State, from);
    QFETCH(QString, events);
    QFETCH(State, to);
    QFETCH(int, results);
    Machine m;
    ulvamir::RunInputs bad = longRun();
    bad.k = u"4";

    if (from != State::Idle) {
        m.control.start(longRun(), false);
        QVERIFY(m.waitForSteps(1));
    }
    if (from == State::Paused)
        m.control.pause();
    if (from == State::Stopping || from == State::ShowingResults)
        m.control.stop();
    if (from == State::ShowingResults)
        QVERIFY(m.waitForEnd());
    QCOMPARE(m.control.state(), from);
    const qsizetype refusalsBefore = m.refusals.size();

    for (const QString& event : events.split(QLatin1Char(';'))) {
        if (event == QLatin1String("Start"))
            m.control.start(longRun(), false);
        else if (event == QLatin1String("BadStart"))
            m.control.start(bad, false);
        else if (event == QLatin1String("Pause"))
            m.control.pause();
        else if (event == QLatin1String("Stop"))
            m.control.stop();
        else if (event == QLatin1String("closed"))
            m.control.resultsClosed();
        else if (event == QLatin1String("close"))
            m.control.close();
        else if (event == QLatin1String("wait"))
            QVERIFY(m.waitForEnd());
    }
    QCOMPARE(m.control.state(), to);
    QCOMPARE(m.states.isEmpty() ? State::Idle : m.states.last(), to);
    QCOMPARE(m.control.runState().Paused.load(), to == State::Paused);
    if (to == State::Running || to == State::Paused)
        QVERIFY(!m.control.runState().StopRequested.load());
    if (to == State::Stopping)
        QVERIFY(m.control.runState().StopRequested.load());
    QCOMPARE(m.refusals.size() - refusalsBefore, qsizetype(events.count("BadStart")));

    // A stopping run goes on to its results; once every report is in, they came once.
    if (to == State::Stopping)
        QVERIFY(m.waitForEnd());
    QVERIFY(QTest::qWaitFor([&] { return m.results.size() >= results; }));
    m.control.close();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m.results.size(), results);
    QVERIFY(m.failures.isEmpty());
}

void RunControlTest::runEndingByItselfReportsItsResultsOnce() {
    Machine m;
    m.control.start(shortRun(u"300"), false);
    QVERIFY(m.waitForEnd());
    QCOMPARE(m.states, (QList<State>{State::Running, State::ShowingResults}));
    QCOMPARE(m.results.size(), 1);
    QCOMPARE(m.results[0].second, 300);
    QCOMPARE(m.results[0].first, m.control.runState().Nres.load());
    QVERIFY(m.results[0].first > 0); // p = 99: errors in most steps
    QVERIFY(!m.timelinesEmpty());    // the last steps stay shown behind the results

    m.control.resultsClosed();
    QCOMPARE(m.control.state(), State::Idle);
    QVERIFY(m.timelinesEmpty());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m.results.size(), 1);
}

void RunControlTest::refusedStartChangesNothing_data() {
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("h");
    QTest::addColumn<Refusal>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("k 4") << "4"
                         << "3" << Refusal::Warning
                         << "Длина поля данных должна быть от 5 до 50 байт";
    QTest::newRow("k 51") << "51"
                          << "3" << Refusal::Warning
                          << "Длина поля данных должна быть от 5 до 50 байт";
    QTest::newRow("k empty") << ""
                             << "3" << Refusal::Error << "'' is not a valid integer value";
    QTest::newRow("h 0") << "5"
                         << "0" << Refusal::Warning
                         << "Емкость накопителя - повторителя должна быть от 1 до 10000000";
}

void RunControlTest::refusedStartChangesNothing() {
    QFETCH(QString, k);
    QFETCH(QString, h);
    QFETCH(Refusal, kind);
    QFETCH(QString, message);
    Machine m;
    m.display.appendLog(ulvamir::Station::A, u"aaaaa"); // a log left by an earlier run
    m.display.takeChanges();
    ulvamir::RunInputs inputs = shortRun(u"10");
    inputs.k = k.toStdU16String();
    inputs.h = h.toStdU16String();
    m.control.start(inputs, false);
    QCOMPARE(m.refusals, (QList<QPair<Refusal, QString>>{qMakePair(kind, message)}));
    QCOMPARE(m.control.state(), State::Idle);
    QVERIFY(m.states.isEmpty());
    const ulvamir::SharedDisplay::Snapshot shown = m.display.takeChanges();
    QVERIFY(!shown.logs[0].cleared); // the log was not touched
}

// A typo while a run goes on: the message, and the run goes on untouched.
void RunControlTest::startDuringARunChecksTheInputsFirst() {
    Machine m;
    m.control.start(longRun(), false);
    QVERIFY(m.waitForSteps(1));
    m.control.start(longRun(u"4"), false);
    QCOMPARE(m.refusals.size(), 1);
    QCOMPARE(m.refusals[0].first, Refusal::Warning);
    QCOMPARE(m.control.state(), State::Running);
    QVERIFY(!m.control.runState().StopRequested.load());
    const std::int32_t sent = m.control.runState().Nsent.load();
    QVERIFY(m.waitForSteps(sent + 1000)); // still running
    QVERIFY(m.results.isEmpty());
}

// Start during a run ends it, reports its results, and once they are closed starts the new
// run with the inputs given to that Start.
void RunControlTest::startDuringARunShowsItsResultsThenStartsTheNewRun() {
    Machine m;
    m.control.start(longRun(), false);
    QVERIFY(m.waitForSteps(1));
    m.control.start(longRun(u"7"), false);
    QCOMPARE(m.control.state(), State::Stopping);
    QVERIFY(m.waitForEnd());
    QCOMPARE(m.control.state(), State::ShowingResults);
    QCOMPARE(m.results.size(), 1);
    QCOMPARE(m.results[0].second, m.control.runState().Nsent.load());
    m.control.resultsClosed();
    QCOMPARE(m.control.state(), State::Running);
    QCOMPARE(m.states, (QList<State>{State::Running, State::Stopping, State::ShowingResults,
                                     State::Idle, State::Running}));
    QVERIFY(QTest::qWaitFor([&] { return m.display.takeChanges().info[0].size() == 7; }));
    m.control.stop();
    QVERIFY(m.waitForEnd());
    QCOMPARE(m.results.size(), 2);
}

void RunControlTest::secondClickOfADoubleClickIsIgnored() {
    Machine m;
    m.control.setDoubleClickInterval(std::chrono::hours(1));
    m.control.start(longRun(), false);
    m.control.start(longRun(), false);
    QCOMPARE(m.control.state(), State::Running);
    QVERIFY(!m.control.runState().StopRequested.load());
    m.control.stop(); // Stop is no Start: it acts at once
    QCOMPARE(m.control.state(), State::Stopping);
    m.control.start(longRun(), false); // still within the interval of the run's Start
    QVERIFY(m.waitForEnd());
    m.control.resultsClosed();
    QCOMPARE(m.control.state(), State::Idle);

    // Without the interval the second Start is a Start during a run.
    m.control.setDoubleClickInterval(std::chrono::milliseconds(0));
    m.control.start(longRun(), false);
    m.control.start(longRun(), false);
    QCOMPARE(m.control.state(), State::Stopping);
    QVERIFY(m.waitForEnd());
}

// Finished still holds from the run before when the new one starts; a Stop at once must
// wait for the new worker, whose results are then final.
void RunControlTest::stopRightAfterStartWaitsForTheNewRun() {
    Machine m;
    m.control.start(shortRun(u"10"), false);
    QVERIFY(m.waitForEnd());
    m.control.resultsClosed();
    QVERIFY(m.control.runState().Finished.load());
    m.control.start(longRun(), false);
    m.control.stop();
    QVERIFY(m.waitForEnd());
    QCOMPARE(m.results.size(), 2);
    const std::int32_t sent = m.control.runState().Nsent.load();
    QCOMPARE(m.results[1].second, sent);
    QVERIFY(sent < 1000000000);
}

// An exception in the worker: the failure is reported, no results, and the machine is idle
// and starts the next run.
void RunControlTest::workerFailureIsReportedAndTheMachineIdle() {
    FailingClock clock;
    Machine m(clock);
    m.control.start(shortRun(u"100"), true);
    QVERIFY(QTest::qWaitFor([&] { return !m.failures.isEmpty(); }));
    QCOMPARE(m.failures, QStringList{QStringLiteral("Часы остановились")});
    QCOMPARE(m.control.state(), State::Idle);
    QVERIFY(m.results.isEmpty());
    QVERIFY(m.timelinesEmpty());
    QCOMPARE(m.control.runState().Nsent.load(), 1); // the first step, up to its delay

    m.control.start(shortRun(u"100"), false); // experiment mode asks no clock
    QVERIFY(m.waitForEnd());
    QCOMPARE(m.results.size(), 1);
    QCOMPARE(m.results[0].second, 100);
}

QTEST_GUILESS_MAIN(RunControlTest)
#include "RunControlTest.moc"
