// Run control: one state machine for a run's whole life, from Start to the results.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

#include "DemoPacer.h"
#include "RunParameters.h"
#include "RunState.h"
#include "SharedDisplay.h"
#include "WorkerThread.h"

// Owns the run: its state, its worker thread and the pacing of its demo delays. It knows no
// widget. The window gives it the operator's commands and the closing of the results dialog,
// and learns everything back through the signals: it shows a state with its buttons, a
// refusal in a message box and the results in the results dialog. The worker writes to the
// shared display; between runs this object writes there too (emptied logs and timelines).
// The transition table is at the top of RunControl.cpp.
class RunControl : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Paused, Stopping, ShowingResults };
    Q_ENUM(State)
    // How a refused Start is shown: a value outside its limits gets a warning, a text that is
    // not an integer the standard error display.
    enum class Refusal { Warning, Error };
    Q_ENUM(Refusal)

    // Demo delays are measured with clock.
    RunControl(ulvamir::SharedDisplay& display, ulvamir::PacerClock& clock,
               QObject* parent = nullptr);
    ~RunControl() override;

    State state() const { return state_; }
    const ulvamir::RunState& runState() const { return runState_; }
    ulvamir::Repeaters& repeaters() { return runState_.repeaters; }
    ulvamir::DemoPacer& pacer() { return pacer_; }

    // A Start that comes this soon after the Start that began the current run is the second
    // click of a double click and does nothing, and so does a Pause this soon after the Pause
    // before it (the window passes the platform's interval).
    void setDoubleClickInterval(std::chrono::milliseconds interval) { doubleClick_ = interval; }

    // Runs started from now on draw from seed instead of the calendar time, so that a tool
    // (the documentation's images) gets the same run every time; nullopt restores the clock.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

    // The operator's commands. start() takes the input fields' texts and the mode (demo:
    // with delays); during a run it checks them first and, if they are accepted, ends the
    // run, and starts the new one with them once the run's results are closed.
    void start(const ulvamir::RunInputs& inputs, bool demo);
    void pause();
    // While paused: one more step, after which the run stays paused.
    void step();
    void stop();
    // The results dialog was closed.
    void resultsClosed();
    // The window closes: the run ends at once, with no results.
    void close();

signals:
    void stateChanged(RunControl::State state);
    // A Start whose inputs were refused; no run started and a run going on goes on.
    void startRefused(RunControl::Refusal kind, const QString& message);
    // The run has ended: its re-requests and new blocks. resultsClosed() is awaited.
    void resultsReady(std::int32_t nres, std::int32_t nsent);
    // The worker ended the run with an error; the window is idle again.
    void runFailed(const QString& message);

private:
    // The run asked for by a Start during a run, begun once the results are closed.
    struct NextRun {
        ulvamir::RunParameters params;
        bool demo;
    };

    // Called (queued) once per run, after the worker has left it: the one report of an end.
    void workerEnded();
    // Converts and checks the inputs; emits startRefused and returns nullopt if refused.
    std::optional<ulvamir::RunParameters> accepted(const ulvamir::RunInputs& inputs);
    void beginRun(const ulvamir::RunParameters& params, bool demo);
    void requestStop();
    // Back to idle: the timelines' activity column emptied, no run asked for.
    void finishRun();
    void enter(State state);

    ulvamir::SharedDisplay& display_;
    ulvamir::RunState runState_;
    ulvamir::DemoPacer pacer_;
    ulvamir::WorkerThread worker_;
    State state_ = State::Idle;
    std::optional<NextRun> next_;
    // The window asked the display for repeater rows: the writer answers (a waiting worker is
    // woken for it; between runs this thread is the writer).
    void serveSight();

    QElapsedTimer sinceStart_; // since the Start that began the current run
    QElapsedTimer sincePause_; // since the Pause that last paused or resumed the run
    std::chrono::milliseconds doubleClick_{0};
    std::optional<std::uint32_t> seed_;
};
