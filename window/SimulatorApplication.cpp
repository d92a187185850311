// The application object: the event loop, with errors escaping event handlers shown.
#include "SimulatorApplication.h"

#include <cstdio>
#include <exception>

#include "ErrorDisplay.h"
#include "ErrorMessage.h"
#include "FormFonts.h"

SimulatorApplication::SimulatorApplication(int& argc, char** argv, Language::Code language)
    : QApplication(argc, argv) {
    FormFonts::install();
    QString error;
    if (!Language::install(*this, language, QStringLiteral("ulvamir"), &error))
        std::fprintf(stderr, "ulvamir: %s\n", qPrintable(error));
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
