// Run control: one state machine for a run's whole life, from Start to the results.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "DemoPacer.h"
#include "RunParameters.h"
#include "RunState.h"
#include "WorkerThread.h"

class QMessageBox;
class TMainForm;

// Owned by the main window. Every command of the window (Start, Pause, Stop, the end-of-run
// timer, closing) and every report of the worker (its end, the results dialog closing) is
// an event of this one machine; the transition table is at the top of RunControl.cpp.
class RunControl : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Paused, Stopping, ShowingResults };

    // The worker writes to the form's display; demo delays are measured with clock.
    RunControl(TMainForm& form, ulvamir::PacerClock& clock);
    ~RunControl() override;

    State state() const { return state_; }
    const ulvamir::RunState& runState() const { return runState_; }
    ulvamir::Repeaters& repeaters() { return runState_.repeaters; }
    ulvamir::DemoPacer& pacer() { return pacer_; }

    // The window's commands.
    void start();
    void pause();
    void stop();
    void endOfRunTimer();
    // The window closes: the run ends at once, with no results.
    void close();

private:
    // What follows the results dialog of a run.
    enum class Then { Idle, StartNewRun };

    // Called (queued) once per run, after the worker has left it: the one report of an end.
    void workerEnded();
    void resultsClosed();

    // Checks the fields and starts a run with them, or shows why not and stays idle.
    void startFromFields();
    void beginRun(const ulvamir::RunParameters& params);
    void requestStop(Then then);
    void showResults();
    // Back to idle: the buttons' idle states, the timelines' activity column emptied.
    void finishRun();
    void setButtons(bool running);
    void showBox(std::unique_ptr<QMessageBox> box);

    TMainForm& form_;
    ulvamir::RunState runState_;
    ulvamir::DemoPacer pacer_;
    ulvamir::WorkerThread worker_;
    State state_ = State::Idle;
    Then then_ = Then::Idle;
    std::unique_ptr<QMessageBox> box_; // the last warning or error shown
};
