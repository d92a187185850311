// Tests of run control through the real window: Start, Pause, Stop, the end-of-run timer,
// the results dialog, refused inputs and closing during a run.
#include <QtTest>

#include <QMessageBox>
#include <functional>
#include <memory>
#include <stdexcept>

#include "ErrorDisplay.h"
#include "MainUnit.h"
#include "ProgramWindows.h"
#include "StopUnit.h"

using SeenBox = ModalWatcher::SeenBox;

class RunControlTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dataFieldLength_data();
    void dataFieldLength();
    void emptyDataFieldLengthIsAConversionError();
    void refusedParameters_data();
    void refusedParameters();
    void zeroBlocksShowsResultsWithoutAClick();
    void runEndsByItself();
    void pauseThenStop();
    void stopKeepsRepeatersAndEmptiesTimelines();
    void capacityAccepted_data();
    void capacityAccepted();
    void transitions_data();
    void transitions();
    void stopAnswersAtOnce_data();
    void stopAnswersAtOnce();
    void workerFailureIsShownAndTheWindowIdle();
    void stopRightAfterStartWaitsForTheNewRun();
    void stopAndEndOfRunTimerShowResultsOnce();
    void resultsShownAfterEveryRun();
    void closingDuringARun_data();
    void closingDuringARun();

private:
    void setInputs(const QString& k, const QString& N, const QString& p, const QString& h);
    // Runs a short experiment to its end so the displays hold a finished run.
    void finishedRun();

    std::unique_ptr<ProgramWindows> windows_;
    TMainForm* form_ = nullptr;
    ModalWatcher* watcher_ = nullptr;
};

void RunControlTest::init() {
    windows_ = std::make_unique<ProgramWindows>();
    form_ = windows_->form();
    watcher_ = windows_->watcher();
}

void RunControlTest::cleanup() {
    windows_.reset();
    form_ = nullptr;
    watcher_ = nullptr;
}

void RunControlTest::setInputs(const QString& k, const QString& N, const QString& p,
                               const QString& h) {
    form_->kEdit->setText(k);
    form_->NEdit->setText(N);
    form_->pComboBox->setEditText(p);
    form_->hEdit->setText(h);
}

void RunControlTest::finishedRun() {
    setInputs("5", "300", "99", "3");
    const int before = watcher_->seen.size();
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(before + 1));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
}

void RunControlTest::dataFieldLength_data() {
    QTest::addColumn<QString>("k");
    QTest::addColumn<bool>("starts");
    QTest::newRow("4") << "4" << false;
    QTest::newRow("51") << "51" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("5") << "5" << true;
    QTest::newRow("50") << "50" << true;
}

void RunControlTest::dataFieldLength() {
    QFETCH(QString, k);
    QFETCH(bool, starts);
    finishedRun();
    const int rowsBefore = form_->Asaver->rowCount();
    const QString cellBefore = form_->Asaver->cellText(rowsBefore - 1);
    const int seenBefore = watcher_->seen.size();

    setInputs(k, "1000000000", "99", "3");
    form_->Start->click();
    if (!starts) {
        QVERIFY(watcher_->waitForBoxes(seenBefore + 1));
        const SeenBox& box = watcher_->seen.last();
        QCOMPARE(box.kind, QStringLiteral("warning"));
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, QStringLiteral("Длина поля данных должна быть от 5 до 50 байт"));
        QVERIFY(!form_->running());
        QVERIFY(form_->Start->isEnabled() && !form_->Pause->isEnabled() &&
                !form_->Stop->isEnabled() && form_->DemoRB->isEnabled());
        // The repeater grids keep the last run's contents: nothing was cleared.
        QCOMPARE(form_->Asaver->rowCount(), rowsBefore);
        QCOMPARE(form_->Asaver->cellText(rowsBefore - 1), cellBefore);
        return;
    }
    QVERIFY(form_->running());
    QVERIFY(form_->Pause->isEnabled() && form_->Stop->isEnabled());
    QVERIFY(!form_->DemoRB->isEnabled() && !form_->ExpRB->isEnabled());
    QCOMPARE(watcher_->seen.size(), seenBefore);
    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(seenBefore + 1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("results"));
    QVERIFY(!form_->running());
}

void RunControlTest::emptyDataFieldLengthIsAConversionError() {
    setInputs("", "100", "99", "3");
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("error"));
    QCOMPARE(watcher_->seen.last().title, ErrorDisplay::caption());
    QCOMPARE(watcher_->seen.last().text, QStringLiteral("'' is not a valid integer value."));
    QVERIFY(!form_->running());
    QVERIFY(!form_->Stop->isEnabled());
}

void RunControlTest::refusedParameters_data() {
    QTest::addColumn<QString>("N");
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative N") << "-1"
                                << "99"
                                << "3"
                                << "warning"
                                << "Кол-во передаваемых блоков не может быть отрицательным";
    QTest::newRow("negative p") << "10"
                                << "-1"
                                << "3"
                                << "warning"
                                << "Параметр, определяющий ошибку, не может быть отрицательным";
    const QString capacity =
        QStringLiteral("Емкость накопителя - повторителя должна быть от 1 до 10000000");
    QTest::newRow("h zero") << "10"
                            << "99"
                            << "0"
                            << "warning" << capacity;
    QTest::newRow("h minus one, pasted") << "10"
                                         << "99"
                                         << "-1"
                                         << "warning" << capacity;
    QTest::newRow("h too large") << "10"
                                 << "99"
                                 << "10000001"
                                 << "warning" << capacity;
    QTest::newRow("N not an integer") << "12a"
                                      << "99"
                                      << "3"
                                      << "error"
                                      << "'12a' is not a valid integer value.";
    QTest::newRow("p empty") << "10"
                             << ""
                             << "3"
                             << "error"
                             << "'' is not a valid integer value.";
    QTest::newRow("h Cyrillic") << "10"
                                << "99"
                                << "три"
                                << "error"
                                << "'три' is not a valid integer value.";
    QTest::newRow("N first") << "-5"
                             << "-1"
                             << "x"
                             << "warning"
                             << "Кол-во передаваемых блоков не может быть отрицательным";
    QTest::newRow("p before h") << "10"
                                << "1 "
                                << "-"
                                << "error"
                                << "'1 ' is not a valid integer value.";
}

void RunControlTest::refusedParameters() {
    QFETCH(QString, N);
    QFETCH(QString, p);
    QFETCH(QString, h);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    finishedRun();
    const int logBefore = form_->Aget->lineCount();
    const int seenBefore = watcher_->seen.size();

    setInputs("5", N, p, h);
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(seenBefore + 1));
    QCOMPARE(watcher_->seen.last().kind, kind);
    QCOMPARE(watcher_->seen.last().text, text);
    QVERIFY(!form_->running());
    QVERIFY(!form_->Stop->isEnabled() && !form_->Pause->isEnabled());
    QCOMPARE(form_->Aget->lineCount(), logBefore);
    // A Stop now has no run to wait for and returns at once without results.
    form_->StopClick();
    QTest::qWait(50);
    QCOMPARE(watcher_->seen.size(), seenBefore + 1);
}

void RunControlTest::zeroBlocksShowsResultsWithoutAClick() {
    setInputs("5", "0", "99", "3");
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    const SeenBox& box = watcher_->seen.last();
    QCOMPARE(box.kind, QStringLiteral("results"));
    QCOMPARE(box.title, QStringLiteral("Результаты"));
    QCOMPARE(box.nres, QStringLiteral("0"));
    QCOMPARE(box.nsent, QStringLiteral("0"));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    QVERIFY(form_->Start->isEnabled() && !form_->Stop->isEnabled());
}

void RunControlTest::runEndsByItself() {
    setInputs("5", "5000", "99", "3");
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    const SeenBox& box = watcher_->seen.last();
    QCOMPARE(box.kind, QStringLiteral("results"));
    QCOMPARE(box.nsent, QStringLiteral("5000"));
    QCOMPARE(box.nres.toInt(), form_->runState().Nres.load());
    QVERIFY(box.nres.toInt() > 0); // p = 99 gives errors in most steps
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    QCOMPARE(form_->Progress->maximum(), 5000);
    QCOMPARE(form_->Progress->value(), 5000);
    QCOMPARE(form_->StatLable->text(), QStringLiteral("Нормальный режим"));
    QVERIFY(form_->DemoRB->isEnabled() && form_->ExpRB->isEnabled());
    QTest::qWait(50);
    QCOMPARE(watcher_->seen.size(), 1);
}

void RunControlTest::pauseThenStop() {
    setInputs("5", "1000000000", "99", "3");
    form_->Start->click();
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
    form_->Pause->click();
    QCOMPARE(form_->Pause->text(), QStringLiteral("Возобновить"));
    QVERIFY(form_->runState().Paused.load());
    // Paused: the worker holds at the top of its next step.
    QTest::qWait(30);
    const std::int32_t held = form_->runState().Nsent.load();
    QTest::qWait(50);
    QCOMPARE(form_->runState().Nsent.load(), held);

    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("results"));
    QCOMPARE(watcher_->seen.last().nsent.toInt(), held);
    QCOMPARE(form_->Pause->text(), QStringLiteral("Пауза"));
    QVERIFY(!form_->running());
    QVERIFY(!form_->Pause->isEnabled() && !form_->Stop->isEnabled());
}

void RunControlTest::stopKeepsRepeatersAndEmptiesTimelines() {
    setInputs("5", "1000000000", "99", "4");
    form_->Start->click();
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 100; }));
    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    for (int row = 0; row < 18; ++row) {
        QCOMPARE(form_->AGrid->item(row, 1) ? form_->AGrid->item(row, 1)->text() : QString(),
                 QString());
        QCOMPARE(form_->BGrid->item(row, 1) ? form_->BGrid->item(row, 1)->text() : QString(),
                 QString());
    }
    QCOMPARE(form_->AGrid->item(0, 0)->text(), QStringLiteral("Передатчик"));
    QCOMPARE(form_->Asaver->rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(form_->Asaver->cellText(row).size(), 5);
        QCOMPARE(form_->Bsaver->cellText(row).size(), 5);
    }
    QVERIFY(form_->Aget->lineCount() > 0);
    QVERIFY(!form_->Ainf->text().isEmpty());
}

void RunControlTest::capacityAccepted_data() {
    QTest::addColumn<QString>("h");
    QTest::newRow("1") << "1";
    QTest::newRow("10000000") << "10000000";
}

// The ends of the capacity range start a run that ends by itself.
void RunControlTest::capacityAccepted() {
    QFETCH(QString, h);
    setInputs("5", "200", "99", h);
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("results"));
    QCOMPARE(watcher_->seen.last().nsent, QStringLiteral("200"));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    QCOMPARE(form_->Asaver->rowCount(), h.toInt());
    QCOMPARE(form_->Aget->lineCount(), 200);
}

using State = RunControl::State;
Q_DECLARE_METATYPE(RunControl::State)

void RunControlTest::transitions_data() {
    QTest::addColumn<State>("from");
    QTest::addColumn<QString>("events"); // separated by ";"
    QTest::addColumn<State>("to");
    QTest::addColumn<int>("results"); // results dialogs shown, counted once the run settles
    const auto row = [](const char* name, State from, const char* events, State to, int results) {
        QTest::newRow(name) << from << QString::fromLatin1(events) << to << results;
    };
    row("Idle: Start", State::Idle, "Start", State::Running, 0);
    row("Idle: Pause, Stop, Timer1, close", State::Idle, "Pause;Stop;Timer1;close", State::Idle, 0);
    row("Running: Pause", State::Running, "Pause", State::Paused, 0);
    row("Running: Stop", State::Running, "Stop", State::Stopping, 1);
    row("Running: Timer1", State::Running, "Timer1", State::Stopping, 1);
    row("Running: Start", State::Running, "Start", State::Stopping, 1);
    row("Running: close", State::Running, "close", State::Idle, 0);
    row("Running: the worker ends", State::Running, "Stop;wait", State::ShowingResults, 1);
    row("Paused: Pause", State::Paused, "Pause", State::Running, 0);
    row("Paused: Stop", State::Paused, "Stop", State::Stopping, 1);
    row("Paused: Start", State::Paused, "Start", State::Stopping, 1);
    row("Paused: close", State::Paused, "close", State::Idle, 0);
    row("Stopping: Pause, Stop, Timer1", State::Stopping, "Pause;Stop;Timer1", State::Stopping, 1);
    row("Stopping: the worker ends", State::Stopping, "wait", State::ShowingResults, 1);
    row("Stopping: close", State::Stopping, "close", State::Idle, 0);
    row("ShowingResults: Start, Pause, Stop, Timer1", State::ShowingResults,
        "Start;Pause;Stop;Timer1", State::ShowingResults, 1);
    row("ShowingResults: OK", State::ShowingResults, "OK", State::Idle, 1);
    row("ShowingResults: close", State::ShowingResults, "close", State::Idle, 1);
    row("Start during a run: results, then the new run", State::Running, "Start;wait;OK",
        State::Running, 1);
    row("Stopping: Start, then the new run", State::Stopping, "Start;wait;OK", State::Running, 1);
}

// Each state is reached through the real window, each event given as the operator (or the
// timer, or the worker) would, and the buttons checked against the state reached. The results
// dialog is closed by the test itself here.
void RunControlTest::transitions() {
    QFETCH(State, from);
    QFETCH(QString, events);
    QFETCH(State, to);
    QFETCH(int, results);
    windows_.reset(); // no watcher: the results dialog stays up until the test closes it
    TMainForm form;
    TStopForm stopForm;
    StopForm = &stopForm;
    form.show();
    form.ExpRB->setChecked(true);
    form.NEdit->setText(QStringLiteral("1000000000"));
    int shown = 0;
    struct ShowCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &shown;
    stopForm.installEventFilter(&counter);
    const auto state = [&] { return form.runControl().state(); };

    if (from != State::Idle) {
        form.Start->click();
        QVERIFY(QTest::qWaitFor([&] { return form.runState().Nsent.load() > 0; }));
    }
    if (from == State::Paused)
        form.Pause->click();
    if (from == State::Stopping || from == State::ShowingResults)
        form.Stop->click();
    if (from == State::ShowingResults)
        QVERIFY(QTest::qWaitFor([&] { return state() == State::ShowingResults; }));
    QCOMPARE(state(), from);

    for (const QString& event : events.split(QLatin1Char(';'))) {
        if (event == QLatin1String("Start"))
            form.StartClick();
        else if (event == QLatin1String("Pause"))
            form.PauseClick();
        else if (event == QLatin1String("Stop"))
            form.StopClick();
        else if (event == QLatin1String("Timer1"))
            form.Timer1Timer();
        else if (event == QLatin1String("close"))
            form.close();
        else if (event == QLatin1String("OK"))
            stopForm.Button1->click();
        else if (event == QLatin1String("wait"))
            QVERIFY(QTest::qWaitFor([&] { return state() == State::ShowingResults; }));
    }
    QCOMPARE(state(), to);
    QCOMPARE(form.running(), to != State::Idle);
    QCOMPARE(stopForm.isVisible(), to == State::ShowingResults);
    const bool commands = to == State::Running || to == State::Paused;
    QCOMPARE(form.Pause->isEnabled(), commands);
    QCOMPARE(form.Stop->isEnabled(), commands);
    QCOMPARE(form.DemoRB->isEnabled(), to == State::Idle);
    QCOMPARE(form.Pause->text(),
             to == State::Paused ? QStringLiteral("Возобновить") : QStringLiteral("Пауза"));
    // A stopping run goes on to its results (however slowly a loaded machine lets the worker
    // reach the end of its step); a late report or timer must not show them again.
    QVERIFY(QTest::qWaitFor([&] { return shown >= results; }, 10000));
    QTest::qWait(50);
    QCOMPARE(shown, results);
    stopForm.removeEventFilter(&counter);
    StopForm = nullptr;
}

void RunControlTest::stopAnswersAtOnce_data() {
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("byStart");
    QTest::newRow("demo at speed 1, Stop") << true << false;
    QTest::newRow("demo at speed 1, Start") << true << true;
    QTest::newRow("experiment, Stop") << false << false;
    QTest::newRow("experiment, Start") << false << true;
}

// Stop, or Start during a run, ends the run at once even in the middle of a five-second
// delay: the results come right away (the bound is generous; the delay would take seconds),
// and a Start then starts the new run with the fields as they are after the results.
void RunControlTest::stopAnswersAtOnce() {
    QFETCH(bool, demo);
    QFETCH(bool, byStart);
    setInputs("5", "1000000000", "99", "3");
    if (demo) {
        form_->DemoRB->setChecked(true);
        form_->TrackBar->setValue(1);
    }
    form_->Start->click();
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
    QTest::qWait(300); // in demo mode: well inside the first step's delay

    // The fields change while the results are up: the new run takes them then.
    watcher_->whileResultsShown = [&] { setInputs("7", "1000000000", "99", "4"); };
    QElapsedTimer clicked;
    clicked.start();
    (byStart ? form_->Start : form_->Stop)->click();
    QVERIFY(!form_->Stop->isEnabled() && !form_->Pause->isEnabled());
    QVERIFY(watcher_->waitForBoxes(1));
    const qint64 elapsed = clicked.elapsed();
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("results after %1 ms").arg(elapsed)));
    const SeenBox& box = watcher_->seen.last();
    QCOMPARE(box.kind, QStringLiteral("results"));
    if (demo)
        QCOMPARE(box.nsent, QStringLiteral("1"));
    // After a Start the new run may already have reset the counters once the results closed.
    if (!byStart)
        QCOMPARE(box.nsent.toInt(), form_->runState().Nsent.load());
    else
        QVERIFY(box.nsent.toInt() > 0);

    if (!byStart) {
        QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
        return;
    }
    QVERIFY(form_->running());
    QVERIFY(form_->Stop->isEnabled() && form_->Pause->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return form_->Ainf->text().size() == 7; }));
    QVERIFY(QTest::qWaitFor([&] { return form_->Asaver->rowCount() == 4; }));
    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(2));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    QTest::qWait(20);
    QCOMPARE(watcher_->seen.size(), 2);
}

namespace {
// A clock that fails when a demo delay asks it the time.
class FailingClock final : public ulvamir::PacerClock {
public:
    Time now() override { throw std::runtime_error("Часы остановились"); }
    void waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, Time) override {}
};
} // namespace

// An exception in the worker ends the run: the standard error display shows it, no results
// are shown, and the window is idle again and can start the next run.
void RunControlTest::workerFailureIsShownAndTheWindowIdle() {
    FailingClock clock;
    windows_.reset(); // before the new windows: its end clears the results dialog pointer
    windows_ = std::make_unique<ProgramWindows>(&clock);
    form_ = windows_->form();
    watcher_ = windows_->watcher();
    setInputs("5", "100", "99", "3");
    form_->DemoRB->setChecked(true);
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    const SeenBox& box = watcher_->seen.last();
    QCOMPARE(box.kind, QStringLiteral("error"));
    QCOMPARE(box.title, ErrorDisplay::caption());
    QCOMPARE(box.text, QStringLiteral("Часы остановились."));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QVERIFY(!form_->running());
    QVERIFY(form_->Start->isEnabled() && !form_->Pause->isEnabled() && !form_->Stop->isEnabled());
    QVERIFY(form_->DemoRB->isEnabled() && form_->ExpRB->isEnabled());
    QCOMPARE(form_->runState().Nsent.load(), 1); // the first step, up to its delay

    form_->ExpRB->setChecked(true); // experiment mode asks no clock
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(2));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("results"));
    QCOMPARE(watcher_->seen.last().nsent, QStringLiteral("100"));
}

void RunControlTest::stopRightAfterStartWaitsForTheNewRun() {
    finishedRun(); // Finished holds from the run before
    setInputs("5", "1000000000", "99", "3");
    form_->Start->click();
    form_->StopClick();
    QVERIFY(watcher_->waitForBoxes(2));
    QVERIFY(!form_->running());
    // The new worker saw the stop request and ended: nothing moves any more.
    QVERIFY(form_->runState().Finished.load());
    const std::int32_t sent = form_->runState().Nsent.load();
    QCOMPARE(watcher_->seen.last().nsent.toInt(), sent);
    QTest::qWait(50);
    QCOMPARE(form_->runState().Nsent.load(), sent);
    QVERIFY(sent < 1000000000);
}

void RunControlTest::stopAndEndOfRunTimerShowResultsOnce() {
    // The end-of-run timer fires while an operator's Stop is waiting for the worker, and
    // again while the results are shown: the results show once.
    setInputs("5", "1000000000", "99", "3");
    form_->Start->click();
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
    int timerFired = 0;
    watcher_->whileResultsShown = [&] {
        form_->Timer1Timer();
        ++timerFired;
    };
    QTimer::singleShot(0, form_, [&] {
        form_->Timer1Timer();
        ++timerFired;
    });
    form_->StopClick();
    QVERIFY(watcher_->waitForBoxes(1));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    QCOMPARE(timerFired, 2);
    QCOMPARE(watcher_->seen.size(), 1);
    QVERIFY(!form_->running());
    QTest::qWait(50);
    QCOMPARE(watcher_->seen.size(), 1);
}

void RunControlTest::resultsShownAfterEveryRun() {
    for (int run = 1; run <= 3; ++run) {
        setInputs("5", QString::number(run * 100), "99", "3");
        form_->Start->click();
        QVERIFY(watcher_->waitForBoxes(run));
        QCOMPARE(watcher_->seen.last().nsent, QString::number(run * 100));
        QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    }
}

void RunControlTest::closingDuringARun_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("experiment") << "experiment";
    QTest::newRow("paused") << "paused";
    QTest::newRow("demo, mid-delay") << "demo";
}

void RunControlTest::closingDuringARun() {
    QFETCH(QString, mode);
    setInputs("5", "1000000000", "99", "3");
    if (mode == QLatin1String("demo")) {
        form_->DemoRB->setChecked(true);
        form_->TrackBar->setValue(1); // five seconds a step
    }
    form_->Start->click();
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
    if (mode == QLatin1String("paused"))
        form_->Pause->click();
    QElapsedTimer closing;
    closing.start();
    form_->close();
    // The worker ended: its five-second delay was cut short and it was joined.
    QVERIFY(form_->runState().Finished.load());
    QVERIFY2(closing.elapsed() < 4000, "the worker's delay was not cut short");
    QCOMPARE(watcher_->seen.size(), 0);
}

QTEST_MAIN(RunControlTest)
#include "RunControlTest.moc"
