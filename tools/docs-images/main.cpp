// ulvamir-docs-images DIR: the images of docs/ taken from preset, seeded runs of the windows.
#include <cstdio>

#include "DocsImageScript.h"
#include "MainUnit.h"
#include "SimulatorApplication.h"
#include "StopUnit.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ulvamir-docs-images OUTPUT_DIRECTORY\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The windows are built as the program builds them.
    SimulatorApplication application(argc, argv);
    application.setDesktopFileName(QStringLiteral("ulvamir"));
    TMainForm mainForm;
    MainForm = &mainForm;
    TStopForm stopForm;
    StopForm = &stopForm;
    mainForm.show();

    DocsImageScript script(mainForm, stopForm, QString::fromLocal8Bit(argv[1]));
    script.start();
    const int result = application.exec();
    StopForm = nullptr;
    MainForm = nullptr;
    return result != 0 ? result : script.exitCode();
}
