// The program's two windows, made as at start-up, for the tests that drive runs.
#pragma once

#include <memory>

#include "MainUnit.h"
#include "ModalWatcher.h"
#include "StopUnit.h"

// The main window (shown, experiment mode chosen) and the hidden results dialog handed to it,
// and a watcher that closes the boxes a run brings up.
class ProgramWindows {
public:
    // Demo delays of the window's runs are measured with clock (the steady clock if none).
    explicit ProgramWindows(ulvamir::PacerClock* clock = nullptr);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TMainForm* form() const { return form_.get(); }
    TStopForm* stopForm() const { return stopForm_.get(); }
    ModalWatcher* watcher() const { return watcher_.get(); }

private:
    // Destroyed in reverse: the watcher first, the results dialog last.
    std::unique_ptr<TStopForm> stopForm_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<ModalWatcher> watcher_;
};
