// Ульвамир: starts the application with its main window and the hidden results dialog.
#include "MainUnit.h"
#include "SimulatorApplication.h"
#include "StopUnit.h"

int main(int argc, char* argv[]) {
    SimulatorApplication application(argc, argv);
    application.setDesktopFileName(QStringLiteral("ulvamir"));

    TMainForm mainForm;
    TStopForm stopForm;
    mainForm.setResultsDialog(&stopForm);

    mainForm.show();

    return application.exec();
}
