// The run commands through the real window, as an operator gives them: Start, Pause, Stop,
// double clicks, Enter and Space, the results dialog, refused inputs and closing during a run.
#include <QtTest>

#include <QMessageBox>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "ErrorDisplay.h"
#include "MainUnit.h"
#include "ProgramWindows.h"
#include "StopUnit.h"

using SeenBox = ModalWatcher::SeenBox;

class RunCommandsTest : public QObject {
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
    void stopAnswersAtOnce_data();
    void stopAnswersAtOnce();
    void workerFailureIsShownAndTheWindowIdle();
    void stopRightAfterStartWaitsForTheNewRun();
    void stopAtTheRunsEndShowsResultsOnce();
    void doubleClickOnStartStartsOneRun_data();
    void doubleClickOnStartStartsOneRun();
    void typoDuringARunLeavesTheRunGoing();
    void enterAndSpacePressFocusedButtons_data();
    void enterAndSpacePressFocusedButtons();
    void enterInTheResultsPressesOK_data();
    void enterInTheResultsPressesOK();
    void resultsShownAfterEveryRun();
    void closingDuringARun_data();
    void closingDuringARun();
    void doubleClickOnPausePausesOnce();
    void resultsOpenOverTheWindowWithOKFocused_data();
    void resultsOpenOverTheWindowWithOKFocused();
    void closingWhileADialogIsUpClosesBoth_data();
    void closingWhileADialogIsUpClosesBoth();
    void repeaterGridsShowTheNewestEntriesAfterARun();

private:
    void setInputs(const QString& k, const QString& N, const QString& p, const QString& h);
    // Runs a short experiment to its end so the displays hold a finished run.
    void finishedRun();

    std::unique_ptr<ProgramWindows> windows_;
    TMainForm* form_ = nullptr;
    ModalWatcher* watcher_ = nullptr;
};

void RunCommandsTest::init() {
    windows_ = std::make_unique<ProgramWindows>();
    form_ = windows_->form();
    watcher_ = windows_->watcher();
}

void RunCommandsTest::cleanup() {
    windows_.reset();
    form_ = nullptr;
    watcher_ = nullptr;
}

void RunCommandsTest::setInputs(const QString& k, const QString& N, const QString& p,
                                const QString& h) {
    form_->kEdit->setText(k);
    form_->NEdit->setText(N);
    form_->pComboBox->setEditText(p);
    form_->hEdit->setText(h);
}

void RunCommandsTest::finishedRun() {
    setInputs("5", "300", "99", "3");
    const int before = watcher_->seen.size();
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(before + 1));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
}

void RunCommandsTest::dataFieldLength_data() {
    QTest::addColumn<QString>("k");
    QTest::addColumn<bool>("starts");
    QTest::newRow("4") << "4" << false;
    QTest::newRow("51") << "51" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("5") << "5" << true;
    QTest::newRow("50") << "50" << true;
}

void RunCommandsTest::dataFieldLength() {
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

void RunCommandsTest::emptyDataFieldLengthIsAConversionError() {
    setInputs("", "100", "99", "3");
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("error"));
    QCOMPARE(watcher_->seen.last().title, ErrorDisplay::caption());
    QCOMPARE(watcher_->seen.last().text, QStringLiteral("'' is not a valid integer value."));
    QVERIFY(!form_->running());
    QVERIFY(!form_->Stop->isEnabled());
}

void RunCommandsTest::refusedParameters_data() {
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

void RunCommandsTest::refusedParameters() {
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
    QCoreApplication::sendPostedEvents();
    QCOMPARE(watcher_->seen.size(), seenBefore + 1);
}

void RunCommandsTest::zeroBlocksShowsResultsWithoutAClick() {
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

void RunCommandsTest::runEndsByItself() {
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
    QCoreApplication::sendPostedEvents(); // any report still queued
    QCOMPARE(watcher_->seen.size(), 1);
}

void RunCommandsTest::pauseThenStop() {
    setInputs("5", "1000000000", "99", "3");
    form_->Start->click();
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
    form_->Pause->click();
    QCOMPARE(form_->Pause->text(), QStringLiteral("Возобновить"));
    QVERIFY(form_->runState().Paused.load());
    QVERIFY(form_->Stop->isEnabled());

    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("results"));
    QCOMPARE(watcher_->seen.last().nsent.toInt(), form_->runState().Nsent.load());
    QCOMPARE(form_->Pause->text(), QStringLiteral("Пауза"));
    QVERIFY(!form_->running());
    QVERIFY(!form_->Pause->isEnabled() && !form_->Stop->isEnabled());
}

void RunCommandsTest::stopKeepsRepeatersAndEmptiesTimelines() {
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

void RunCommandsTest::capacityAccepted_data() {
    QTest::addColumn<QString>("h");
    QTest::newRow("1") << "1";
    QTest::newRow("10000000") << "10000000";
}

// The ends of the capacity range start a run that ends by itself.
void RunCommandsTest::capacityAccepted() {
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

void RunCommandsTest::stopAnswersAtOnce_data() {
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("byStart");
    QTest::newRow("demo at speed 1, Stop") << true << false;
    QTest::newRow("demo at speed 1, Start") << true << true;
    QTest::newRow("experiment, Stop") << false << false;
    QTest::newRow("experiment, Start") << false << true;
}

// Stop, or Start during a run, ends the run at once even in the middle of a five-second
// delay: the results come right away (the bound is generous; the delay would take seconds),
// and a Start then starts the new run with the fields as they were when it was clicked.
void RunCommandsTest::stopAnswersAtOnce() {
    QFETCH(bool, demo);
    QFETCH(bool, byStart);
    setInputs("5", "1000000000", "99", "3");
    if (demo) {
        form_->DemoRB->setChecked(true);
        form_->TrackBar->setValue(1);
    }
    QElapsedTimer started;
    started.start();
    form_->Start->click();
    // In demo mode the first step's count comes right before its delay.
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
    // A second Start sooner would be the second click of a double click.
    QVERIFY(
        QTest::qWaitFor([&] { return started.elapsed() > QApplication::doubleClickInterval(); }));

    // The new run takes the fields as they are at the click, not as they are changed to
    // while the results are up.
    setInputs("7", "1000000000", "99", "4");
    watcher_->whileResultsShown = [&] { setInputs("9", "1000000000", "99", "2"); };
    QElapsedTimer clicked;
    clicked.start();
    (byStart ? form_->Start : form_->Stop)->click();
    QVERIFY(!form_->Stop->isEnabled() && !form_->Pause->isEnabled());
    QVERIFY(watcher_->waitForBoxes(1));
    const qint64 elapsed = clicked.elapsed();
    qInfo("results %lld ms after the click", static_cast<long long>(elapsed));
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
    QCOMPARE(form_->Ainf->text().size(), 7);
    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(2));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    QCoreApplication::sendPostedEvents(); // any report still queued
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
void RunCommandsTest::workerFailureIsShownAndTheWindowIdle() {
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

void RunCommandsTest::stopRightAfterStartWaitsForTheNewRun() {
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
    QVERIFY(sent < 1000000000);
}

// A Stop clicked as the run reaches its end, by itself or just before: the results once.
void RunCommandsTest::stopAtTheRunsEndShowsResultsOnce() {
    int shown = 0;
    for (const char* N : {"0", "1", "10", "100", "1000"}) {
        setInputs("5", N, "99", "3");
        form_->Start->click();
        form_->Stop->click();
        ++shown;
        QVERIFY(watcher_->waitForBoxes(shown));
        QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
        QCoreApplication::sendPostedEvents(); // any report still queued
        QCOMPARE(watcher_->seen.size(), shown);
        QCOMPARE(watcher_->seen.last().nsent.toInt(), form_->runState().Nsent.load());
    }
}

void RunCommandsTest::resultsShownAfterEveryRun() {
    for (int run = 1; run <= 3; ++run) {
        setInputs("5", QString::number(run * 100), "99", "3");
        form_->Start->click();
        QVERIFY(watcher_->waitForBoxes(run));
        QCOMPARE(watcher_->seen.last().nsent, QString::number(run * 100));
        QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    }
}

void RunCommandsTest::closingDuringARun_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("experiment") << "experiment";
    QTest::newRow("paused") << "paused";
    QTest::newRow("demo, mid-delay") << "demo";
}

void RunCommandsTest::closingDuringARun() {
    QFETCH(QString, mode);
    // Demo delays are measured with a clock that never moves: only the close can end the
    // delay the worker is in, so a close that did not cut it short would never return.
    class StandingClock final : public ulvamir::PacerClock {
    public:
        Time now() override { return Time(); }
        void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                       Time) override {
            waiting = true;
            wake.wait(lock);
        }
        std::atomic<bool> waiting{false};
    } clock;
    windows_.reset();
    windows_ = std::make_unique<ProgramWindows>(&clock);
    form_ = windows_->form();
    watcher_ = windows_->watcher();
    setInputs("5", "1000000000", "99", "3");
    if (mode == QLatin1String("demo"))
        form_->DemoRB->setChecked(true);
    form_->Start->click();
    if (mode == QLatin1String("demo"))
        QVERIFY(QTest::qWaitFor([&] { return clock.waiting.load(); })); // in the first delay
    else
        QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
    if (mode == QLatin1String("paused"))
        form_->Pause->click();
    form_->close();
    // The worker ended: a delay in progress was cut short and the worker joined.
    QVERIFY(form_->runState().Finished.load());
    QCOMPARE(watcher_->seen.size(), 0);
    windows_.reset(); // before the clock goes
    form_ = nullptr;
    watcher_ = nullptr;
}

void RunCommandsTest::doubleClickOnStartStartsOneRun_data() {
    QTest::addColumn<bool>("eventsBetween"); // the window handled its events between the clicks
    QTest::newRow("back to back") << false;
    QTest::newRow("events handled between") << true;
}

// Two clicks on Start within the double-click interval start one run and end none. The
// interval is made an hour, so that the clicks fall within it however slow the machine.
void RunCommandsTest::doubleClickOnStartStartsOneRun() {
    QFETCH(bool, eventsBetween);
    form_->runControl().setDoubleClickInterval(std::chrono::hours(1));
    setInputs("5", "3000", "99", "3");
    form_->DemoRB->setChecked(true);
    QTest::mouseClick(form_->Start, Qt::LeftButton);
    if (eventsBetween)
        QCoreApplication::processEvents();
    QTest::mouseClick(form_->Start, Qt::LeftButton);
    QCOMPARE(form_->runControl().state(), RunControl::State::Running);
    QVERIFY(!form_->runState().StopRequested.load());
    QVERIFY(form_->Stop->isEnabled());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(watcher_->seen.size(), 0);
    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("results"));
}

// A bad value given to Start during a run: its message, and the run goes on untouched.
void RunCommandsTest::typoDuringARunLeavesTheRunGoing() {
    setInputs("5", "1000000000", "99", "3");
    QElapsedTimer started;
    started.start();
    form_->Start->click();
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
    QVERIFY(
        QTest::qWaitFor([&] { return started.elapsed() > QApplication::doubleClickInterval(); }));
    form_->kEdit->setText(QStringLiteral("4"));
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("warning"));
    QCOMPARE(watcher_->seen.last().text,
             QStringLiteral("Длина поля данных должна быть от 5 до 50 байт"));
    QCOMPARE(form_->runControl().state(), RunControl::State::Running);
    QVERIFY(!form_->runState().StopRequested.load());
    QVERIFY(form_->Stop->isEnabled() && form_->Pause->isEnabled());
    const std::int32_t sent = form_->runState().Nsent.load();
    QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > sent + 1000; }));
    QCOMPARE(form_->Ainf->text().size(), 5); // still the run of k = 5

    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(2));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("results"));
}

void RunCommandsTest::enterAndSpacePressFocusedButtons_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void RunCommandsTest::enterAndSpacePressFocusedButtons() {
    QFETCH(int, key);
    const auto press = [&](QPushButton* button) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key));
    };
    setInputs("5", "1000000000", "99", "3");
    // Each press counts: none is the second click of a double click.
    form_->runControl().setDoubleClickInterval(std::chrono::milliseconds(0));
    press(form_->Start);
    QCOMPARE(form_->runControl().state(), RunControl::State::Running);
    press(form_->Pause);
    QCOMPARE(form_->runControl().state(), RunControl::State::Paused);
    press(form_->Pause);
    QCOMPARE(form_->runControl().state(), RunControl::State::Running);
    press(form_->Stop);
    QVERIFY(watcher_->waitForBoxes(1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("results"));
}

void RunCommandsTest::enterInTheResultsPressesOK_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("on OK") << "Button1";
    QTest::newRow("in the re-requests field") << "NresEdit";
    QTest::newRow("in the blocks field") << "NEdit";
}

// Enter anywhere in the results dialog presses OK: the dialog closes and the window is idle.
void RunCommandsTest::enterInTheResultsPressesOK() {
    QFETCH(QString, focus);
    windows_.reset(); // no watcher: the results dialog stays up until Enter closes it
    TMainForm form;
    TStopForm results;
    form.setResultsDialog(&results);
    form.show();
    form.ExpRB->setChecked(true);
    form.NEdit->setText(QStringLiteral("100"));
    form.Start->click();
    QVERIFY(QTest::qWaitFor([&] { return results.isVisible(); }));
    auto* target = results.findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QVERIFY(!results.isVisible());
    QCOMPARE(form.runControl().state(), RunControl::State::Idle);
    QVERIFY(!form.running());
}

// Two clicks on Pause within the double-click interval pause the run once; a click after
// the interval resumes it.
void RunCommandsTest::doubleClickOnPausePausesOnce() {
    form_->runControl().setDoubleClickInterval(std::chrono::hours(1));
    setInputs("5", "1000000000", "99", "3");
    form_->Start->click();
    QTest::mouseClick(form_->Pause, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseDClick(form_->Pause, Qt::LeftButton);
    QTest::mouseClick(form_->Pause, Qt::LeftButton);
    QCOMPARE(form_->runControl().state(), RunControl::State::Paused);
    QCOMPARE(form_->Pause->text(), QStringLiteral("Возобновить"));
    form_->runControl().setDoubleClickInterval(std::chrono::milliseconds(0));
    QTest::mouseClick(form_->Pause, Qt::LeftButton);
    QCOMPARE(form_->runControl().state(), RunControl::State::Running);
    form_->Stop->click();
    QVERIFY(watcher_->waitForBoxes(1));
}

// The results: over the middle of the main window wherever it stands, their fields
// read-only, the focus on OK (Space closes them, as OK), and back in the window the focus on
// Start.
void RunCommandsTest::resultsOpenOverTheWindowWithOKFocused_data() {
    QTest::addColumn<QPoint>("windowAt");
    QTest::newRow("where the form puts it") << QPoint(TMainForm::kLeft, TMainForm::kTop);
    QTest::newRow("moved") << QPoint(40, 30);
}

void RunCommandsTest::resultsOpenOverTheWindowWithOKFocused() {
    QFETCH(QPoint, windowAt);
    windows_.reset(); // no watcher: the results stay up until the keyboard closes them
    TMainForm form;
    TStopForm results;
    form.setResultsDialog(&results);
    form.move(windowAt);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ExpRB->setChecked(true);
    form.NEdit->setText(QStringLiteral("100"));
    form.Start->click();
    QVERIFY(QTest::qWaitFor([&] { return results.isVisible(); }));
    const QPoint offset = results.frameGeometry().center() - form.frameGeometry().center();
    // Within the rounding of the two frames' middles.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1, %2 off the middle").arg(offset.x()).arg(offset.y())));
    QVERIFY(!results.geometry().intersects(
        form.kEdit->geometry().translated(form.mapToGlobal(form.InputData->pos()))));
    QCOMPARE(QApplication::focusWidget(), results.Button1);
    for (QLineEdit* field : {results.NresEdit, results.NEdit}) {
        const QString shown = field->text();
        QTest::keyClicks(field, QStringLiteral("199"));
        QCOMPARE(field->text(), shown);
    }
    results.Button1->setFocus();
    QTest::keyClick(results.Button1, Qt::Key_Space);
    QVERIFY(!results.isVisible());
    QVERIFY(!form.running());
    QCOMPARE(form.focusWidget(), form.Start);
}

// While the results or a warning are up, the window takes no clicks and no keys, but asking
// it to close closes the dialog and the window. (A modal dialog would make the window
// system's close request go unanswered: Qt drops the close event of a window that a modal
// window blocks. The window's dialogs are therefore not modal.)
void RunCommandsTest::closingWhileADialogIsUpClosesBoth_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("results") << "results";
    QTest::newRow("warning") << "warning";
}

void RunCommandsTest::closingWhileADialogIsUpClosesBoth() {
    QFETCH(QString, dialog);
    windows_.reset(); // no watcher: the dialog stays up
    TMainForm form;
    TStopForm results;
    form.setResultsDialog(&results);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ExpRB->setChecked(true);
    form.NEdit->setText(QStringLiteral("100"));
    if (dialog == QLatin1String("warning"))
        form.kEdit->setText(QStringLiteral("4"));
    form.Start->click();
    const auto shown = [&]() -> QWidget* {
        if (results.isVisible())
            return &results;
        for (QMessageBox* box : form.findChildren<QMessageBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    };
    QVERIFY(QTest::qWaitFor([&] { return shown() != nullptr; }));
    QWidget* up = shown();
    QVERIFY(!QGuiApplication::modalWindow());
    QVERIFY(!QApplication::activeModalWidget());

    // The window takes no input meanwhile: a click on Start, a typed digit, Tab.
    const QString kBefore = form.kEdit->text();
    const bool runningBefore = form.running();
    QTest::mouseClick(form.Start, Qt::LeftButton);
    QTest::keyClick(form.kEdit, Qt::Key_7);
    QCOMPARE(form.kEdit->text(), kBefore);
    QCOMPARE(form.running(), runningBefore);
    QVERIFY(up->isVisible());

    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QVERIFY(!up->isVisible());
    QVERIFY(!results.isVisible());
    QCOMPARE(form.runControl().state(), RunControl::State::Idle);
}

// A run of h = 10 through the window: when it ends, each repeater grid shows its newest
// entries, at the bottom, without any scrolling.
void RunCommandsTest::repeaterGridsShowTheNewestEntriesAfterARun() {
    setInputs("5", "5", "99999", "10");
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    for (SaverView* grid : {form_->Asaver, form_->Bsaver}) {
        const QChar first = grid == form_->Asaver ? QLatin1Char('a') : QLatin1Char('A');
        QCOMPARE(grid->rowCount(), 10);
        QCOMPARE(grid->firstVisibleRow(), 10 - grid->rowsPerPage());
        for (int i = 0; i < 5; ++i)
            QTRY_COMPARE(grid->cellText(5 + i), QString(5, QChar(first.unicode() + i)));
    }
}

QTEST_MAIN(RunCommandsTest)
#include "RunCommandsTest.moc"
