// Run control: one state machine for a run's whole life, from Start to the results.
//
// A run's life, state by state (events that a state does not list change nothing):
//
//   State           Event                      Action                                Next
//   --------------  -------------------------  ------------------------------------  --------------
//   Idle            Start, fields accepted     clear the displays, start the worker  Running
//   Idle            Start, fields refused      warning box or error display          Idle
//   Running         Pause                      Paused set, caption "Возобновить"     Paused
//   Paused          Pause                      Paused cleared, caption "Пауза"       Running
//   Running/Paused  Stop, or Timer1            stop requested, Pause/Stop disabled   Stopping
//   Running/Paused  Start                      as Stop; a new run follows results    Stopping
//   Stopping        Start                      a new run follows the results         Stopping
//   Running/Paused/ worker ended               join; results dialog shown            ShowingResults
//     Stopping      worker ended with an error join; error display; idle buttons     Idle
//   ShowingResults  results dialog closed      idle buttons, timelines emptied       Idle
//                                              (a new run was asked for: Start)      (Running)
//   any             window closes              worker stopped and joined, no results,
//                                              idle buttons, timelines emptied       Idle
//
// The worker reports its end exactly once per run, by a queued call made as its last act;
// that call is the only way into ShowingResults, so the results dialog opens once per run,
// when the run has really ended. Timer1 (enabled by the worker at a natural end) is only a
// Stop: by the time it fires the worker has ended, so it changes nothing more. A stop
// interrupts the pacer, so a demo delay in progress ends at once and the worker finishes its
// step without delays: the end is reported within a step's computing time. Nothing here
// waits: the results dialog and the boxes are shown application-modal without a nested event
// loop, and their closing is another event.
#include "RunControl.h"

#include <QMessageBox>
#include <QPushButton>

#include "ConversionError.h"
#include "Conversions.h"
#include "ErrorDisplay.h"
#include "MainUnit.h"
#include "ParameterError.h"
#include "StopUnit.h"

using ulvamir::Station;

RunControl::RunControl(TMainForm& form, ulvamir::PacerClock& clock)
    : form_(form), pacer_(clock), worker_(runState_, form.display(), pacer_) {}

RunControl::~RunControl() {
    worker_.abort();
}

void RunControl::start() {
    switch (state_) {
    case State::Idle:
        startFromFields();
        return;
    case State::Running:
    case State::Paused:
        requestStop(Then::StartNewRun);
        return;
    case State::Stopping:
        then_ = Then::StartNewRun;
        return;
    case State::ShowingResults:
        return;
    }
}

void RunControl::pause() {
    if (state_ == State::Running) {
        form_.Pause->setText(QStringLiteral("Возобновить"));
        runState_.setPaused(true);
        state_ = State::Paused;
    } else if (state_ == State::Paused) {
        form_.Pause->setText(QStringLiteral("Пауза"));
        runState_.setPaused(false);
        state_ = State::Running;
    }
}

void RunControl::stop() {
    if (state_ == State::Running || state_ == State::Paused)
        requestStop(Then::Idle);
}

void RunControl::endOfRunTimer() {
    form_.Timer1->stop();
    stop();
}

void RunControl::close() {
    worker_.abort();
    if (state_ == State::ShowingResults && StopForm) {
        disconnect(StopForm, nullptr, this, nullptr);
        StopForm->hide();
    }
    if (state_ != State::Idle)
        finishRun();
}

void RunControl::startFromFields() {
    ulvamir::RunInputs inputs;
    inputs.N = form_.NEdit->text().toStdU16String();
    inputs.k = form_.kEdit->text().toStdU16String();
    inputs.p = form_.pComboBox->currentText().toStdU16String();
    inputs.h = form_.hEdit->text().toStdU16String();
    try {
        beginRun(ulvamir::RunParameters::parse(inputs));
    } catch (const ulvamir::ParameterError& error) {
        auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Warning"),
                                                 QString::fromStdU16String(error.message()),
                                                 QMessageBox::Ok | QMessageBox::Cancel);
        box->setObjectName(QStringLiteral("WarningBox"));
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Cancel);
        // The box's own texts, whatever language Qt's standard buttons are loaded in.
        box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box->button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
        showBox(std::move(box));
    } catch (const ulvamir::ConversionError& error) {
        showBox(ErrorDisplay::box(ErrorDisplay::messageOf(error)));
    }
}

void RunControl::beginRun(const ulvamir::RunParameters& params) {
    ulvamir::SharedDisplay& display = form_.display();
    runState_.repeaters.reset(1);
    display.repeatersReset(1);
    for (const Station station : {Station::A, Station::B})
        display.clearLog(station);
    runState_.setPaused(false);
    form_.Pause->setText(QStringLiteral("Пауза"));
    runState_.StopRequested.store(false);
    setButtons(true);
    display.setProgressPosition(0);
    runState_.NoDelay.store(!form_.DemoRB->isChecked());
    runState_.Finished.store(false);
    form_.refreshDisplay();
    form_.Timer1->stop(); // after the refresh: it may carry an enable left by the last run

    state_ = State::Running;
    then_ = Then::Idle;
    worker_.start(
        params,
        [this] { QMetaObject::invokeMethod(this, &RunControl::workerEnded, Qt::QueuedConnection); },
        seed_);
}

void RunControl::requestStop(Then then) {
    worker_.requestStop();
    form_.Pause->setText(QStringLiteral("Пауза"));
    form_.Pause->setEnabled(false);
    form_.Stop->setEnabled(false);
    state_ = State::Stopping;
    then_ = then;
}

void RunControl::workerEnded() {
    if (state_ != State::Running && state_ != State::Paused && state_ != State::Stopping)
        return; // the window closed meanwhile
    worker_.join();
    form_.refreshDisplay();
    if (const std::exception_ptr error = worker_.error()) {
        QString message;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            message = ErrorDisplay::messageOf(e);
        } catch (...) {
            message = QStringLiteral("Неизвестная ошибка");
        }
        finishRun();
        showBox(ErrorDisplay::box(message));
        return;
    }
    showResults();
}

void RunControl::showResults() {
    state_ = State::ShowingResults;
    if (!StopForm) { // a window without its results dialog (some tests)
        resultsClosed();
        return;
    }
    StopForm->NresEdit->setText(
        QString::fromStdU16String(ulvamir::IntToStr(runState_.Nres.load())));
    StopForm->NEdit->setText(QString::fromStdU16String(ulvamir::IntToStr(runState_.Nsent.load())));
    connect(StopForm, &QDialog::finished, this, &RunControl::resultsClosed,
            Qt::SingleShotConnection);
    StopForm->setWindowModality(Qt::ApplicationModal);
    StopForm->show();
}

void RunControl::resultsClosed() {
    if (state_ != State::ShowingResults)
        return;
    const Then then = then_;
    finishRun();
    if (then == Then::StartNewRun)
        startFromFields(); // the fields as they are now
}

void RunControl::finishRun() {
    setButtons(false);
    form_.Pause->setText(QStringLiteral("Пауза"));
    ulvamir::SharedDisplay& display = form_.display();
    for (const Station station : {Station::A, Station::B})
        for (int row = 0; row < ulvamir::DisplaySurface::kTimelineRows; ++row)
            display.setTimelineCell(station, row, u"");
    form_.refreshDisplay();
    form_.Timer1->stop();
    state_ = State::Idle;
    then_ = Then::Idle;
}

void RunControl::setButtons(bool running) {
    form_.Stop->setEnabled(running);
    form_.Pause->setEnabled(running);
    form_.DemoRB->setEnabled(!running);
    form_.ExpRB->setEnabled(!running);
}

void RunControl::showBox(std::unique_ptr<QMessageBox> box) {
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    box_ = std::move(box);
}
