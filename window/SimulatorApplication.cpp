// The application object: the event loop, with errors escaping event handlers shown.
#include "SimulatorApplication.h"

#include <exception>

#include "ErrorDisplay.h"
#include "ErrorMessage.h"
#include "FormFonts.h"
#include "QtTranslations.h"

SimulatorApplication::SimulatorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    FormFonts::install();
    QtTranslations::install(*this);
}

bool SimulatorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ErrorDisplay::show(error);
    } catch (...) {
        ErrorDisplay::show(ErrorMessage::unknown());
    }
    return false;
}
