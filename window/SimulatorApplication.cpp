// The application object: the event loop, with errors escaping event handlers shown.
#include "SimulatorApplication.h"

#include <exception>

#include "ErrorDisplay.h"
#include "ErrorMessage.h"
#include "FormFonts.h"
#include "ProgramStart.h"

SimulatorApplication::SimulatorApplication(int& argc, char** argv, Language::Code language)
    : QApplication(argc, argv) {
    FormFonts::install();
    ProgramStart(QStringLiteral("ulvamir")).installLanguage(*this, language);
}

bool SimulatorApplication::notify(QObject* receiver, QEvent* event) {
    // Every event passes through this call. An exception that escapes a handler is shown, notify
    // returns false, and the loop goes on with its next event.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ErrorDisplay::show(error);
    } catch (...) {
        // An exception that is not a std::exception has no text of its own, so it gets the generic
        // message.
        ErrorDisplay::show(ErrorMessage::unknown());
    }
    return false;
}
