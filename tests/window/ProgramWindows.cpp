// The program's two windows, made as at start-up, for the tests that drive runs.
#include "ProgramWindows.h"

ProgramWindows::ProgramWindows(ulvamir::PacerClock* clock) {
    form_ = std::make_unique<TMainForm>(nullptr, clock);
    stopForm_ = std::make_unique<TStopForm>();
    form_->setResultsDialog(stopForm_.get());
    form_->show();
    form_->ExpRB->setChecked(true);
    watcher_ = std::make_unique<ModalWatcher>();
}

ProgramWindows::~ProgramWindows() {
    watcher_.reset();
    form_.reset();
    stopForm_.reset();
}
