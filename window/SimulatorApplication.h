// The application object: the event loop, with errors escaping event handlers shown.
#pragma once

#include <QApplication>

// An exception that leaves an event handler is caught here, shown by ErrorDisplay, and the
// event counts as handled; the program goes on with its next event.
class SimulatorApplication : public QApplication {
    Q_OBJECT
public:
    SimulatorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
