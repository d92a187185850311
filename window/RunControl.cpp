// Run control: one state machine for a run's whole life, from Start to the results.
//
// A run's life, state by state (events that a state does not list change nothing):
//
//   State            Event                        Action                          Next
//   ---------------  ---------------------------  ------------------------------  --------------
//   Idle             Start, inputs accepted       clear the displays, start the   Running
//                                                 worker
//   any but          Start, inputs refused        startRefused; a run goes on     (unchanged)
//     ShowingResults
//   Running          Pause                        Paused set                      Paused
//   Paused           Pause                        Paused cleared                  Running
//   Running, Paused  Pause within the double-     nothing: the second click of    (unchanged)
//                      click interval of the      one double click
//                      last Pause
//   Paused           Step                         one more step granted           Paused
//   Running, Paused  Stop                         stop requested                  Stopping
//   Running, Paused  Start, inputs accepted       stop requested; the new run     Stopping
//                                                 begins when the results close
//   Stopping         Start, inputs accepted       the new run replaces any other  Stopping
//   Running, Paused, Start within the double-   nothing: the second click of    (unchanged)
//     Stopping         click interval of the      one double click
//                      last Start
//   Running, Paused, worker ended                 join; resultsReady              ShowingResults
//     Stopping       worker ended with an error   join; timelines emptied;        Idle
//                                                 runFailed
//   ShowingResults   results closed               timelines emptied; a new run    Idle
//                                                 asked for begins                (Running)
//   any              window closes                worker stopped and joined, no   Idle
//                                                 results, timelines emptied
//
// Every transition is announced by stateChanged, after it is complete. A natural end and a
// stop end the same way: the worker reports its end exactly once per run, by a queued call
// made as its last act, and that call is the only way into ShowingResults, so the results
// come once per run, when the run has really ended. A stop interrupts the pacer, so a demo
// delay in progress ends at once and the worker finishes its step without delays: the end
// is reported within a step's computing time. Nothing here waits for the window, and the
// window never waits here: the results dialog is shown without a nested event loop, and its
// closing is another event.
#include "RunControl.h"

#include "ConversionError.h"
#include "ErrorMessage.h"
#include "ParameterError.h"

using ulvamir::Station;

RunControl::RunControl(ulvamir::SharedDisplay& display, ulvamir::PacerClock& clock, QObject* parent)
    : QObject(parent), display_(display), pacer_(clock), worker_(runState_, display_, pacer_) {
    display_.setRepeaters(&runState_.repeaters);
    display_.setSightNotifier([this] { serveSight(); });
    pacer_.setServe([this] { display_.serveReader(); }); // on the worker's thread
}

RunControl::~RunControl() {
    worker_.abort();
}

void RunControl::start(const ulvamir::RunInputs& inputs, bool demo) {
    if (state_ == State::ShowingResults)
        return;
    if (state_ != State::Idle && sinceStart_.isValid() &&
        sinceStart_.elapsed() < doubleClick_.count())
        return;
    const std::optional<ulvamir::RunParameters> params = accepted(inputs);
    if (!params)
        return;
    sinceStart_.start();
    if (state_ == State::Idle) {
        beginRun(*params, demo);
        return;
    }
    next_ = NextRun{*params, demo};
    if (state_ != State::Stopping)
        requestStop();
}

void RunControl::pause() {
    if ((state_ == State::Running || state_ == State::Paused) && sincePause_.isValid() &&
        sincePause_.elapsed() < doubleClick_.count())
        return;
    if (state_ == State::Running || state_ == State::Paused)
        sincePause_.start();
    if (state_ == State::Running) {
        runState_.setPaused(true);
        enter(State::Paused);
    } else if (state_ == State::Paused) {
        runState_.setPaused(false);
        enter(State::Running);
    }
}

void RunControl::step() {
    if (state_ == State::Paused)
        runState_.grantStep();
}

void RunControl::serveSight() {
    if (state_ == State::Running || state_ == State::Paused || state_ == State::Stopping) {
        runState_.wakeToServe();
        pacer_.wakeToServe();
    } else {
        display_.serveReader();
    }
}

void RunControl::stop() {
    if (state_ == State::Running || state_ == State::Paused)
        requestStop();
}

void RunControl::resultsClosed() {
    if (state_ != State::ShowingResults)
        return;
    const std::optional<NextRun> next = next_;
    finishRun();
    if (next)
        beginRun(next->params, next->demo);
}

void RunControl::close() {
    worker_.abort();
    if (state_ != State::Idle)
        finishRun();
}

std::optional<ulvamir::RunParameters> RunControl::accepted(const ulvamir::RunInputs& inputs) {
    try {
        return ulvamir::RunParameters::parse(inputs);
    } catch (const ulvamir::ParameterError& error) {
        emit startRefused(Refusal::Warning, ErrorMessage::of(error));
    } catch (const ulvamir::ConversionError& error) {
        emit startRefused(Refusal::Error, ErrorMessage::of(error));
    }
    return std::nullopt;
}

void RunControl::beginRun(const ulvamir::RunParameters& params, bool demo) {
    runState_.repeaters.reset(1);
    display_.repeatersReset(1);
    for (const Station station : {Station::A, Station::B})
        display_.clearLog(station);
    runState_.setPaused(false);
    runState_.StopRequested.store(false);
    display_.setProgressPosition(0);
    runState_.NoDelay.store(!demo);
    runState_.Finished.store(false);
    next_.reset();
    sincePause_.invalidate();
    worker_.start(
        params,
        [this] { QMetaObject::invokeMethod(this, &RunControl::workerEnded, Qt::QueuedConnection); },
        seed_);
    enter(State::Running);
}

void RunControl::requestStop() {
    worker_.requestStop();
    enter(State::Stopping);
}

void RunControl::workerEnded() {
    if (state_ != State::Running && state_ != State::Paused && state_ != State::Stopping)
        return; // the window closed meanwhile
    worker_.join();
    display_.serveReader(); // a sight asked for after the worker's last publication
    if (const std::exception_ptr error = worker_.error()) {
        finishRun();
        emit runFailed(ErrorMessage::of(error));
        return;
    }
    enter(State::ShowingResults);
    emit resultsReady(runState_.Nres.load(), runState_.Nsent.load());
}

void RunControl::finishRun() {
    for (const Station station : {Station::A, Station::B})
        for (int row = 0; row < ulvamir::DisplaySurface::kTimelineRows; ++row)
            display_.setTimelineCell(station, row, u"");
    next_.reset();
    enter(State::Idle);
}

void RunControl::enter(State state) {
    state_ = state;
    emit stateChanged(state);
}
