// The program's two windows, made as at start-up, for the tests that drive runs.
#pragma once

#include <memory>

#include "MainUnit.h"
#include "ModalWatcher.h"
#include "StopUnit.h"

// The main window (shown, experiment mode chosen) and the hidden results dialog, with the
// program's globals pointing at them, and a watcher that closes the boxes a run brings up.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TMainForm* form() const { return form_.get(); }
    ModalWatcher* watcher() const { return watcher_.get(); }

private:
    // Destroyed in reverse: the watcher first, the results dialog last.
    std::unique_ptr<TStopForm> stopForm_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<ModalWatcher> watcher_;
};
