// The application object: the event loop, with errors escaping event handlers shown.
#pragma once

#include <QApplication>

#include "Language.h"

// An exception that leaves an event handler is caught here, shown by ErrorDisplay, and the
// event counts as handled; the program goes on with its next event. The windows speak the
// language given (a missing English catalogue is told on standard error, and they stay
// Russian).
class SimulatorApplication : public QApplication {
    Q_OBJECT
public:
    SimulatorApplication(int& argc, char** argv, Language::Code language = Language::Code::Russian);

    bool notify(QObject* receiver, QEvent* event) override;
};
