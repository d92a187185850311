// ulvamir-docs-images DIR: the images of docs/ taken from preset, seeded runs of the windows.
#include <atomic>
#include <cstdio>

#include "DocsImageScript.h"
#include "MainUnit.h"
#include "SimulatorApplication.h"
#include "SteppingClock.h"
#include "StopUnit.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ulvamir-docs-images OUTPUT_DIRECTORY\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The windows are built as the program builds them, with demo delays that last until
    // the script has looked at each one.
    SimulatorApplication application(argc, argv);
    application.setDesktopFileName(QStringLiteral("ulvamir"));
    std::atomic<DocsImageScript*> script{nullptr};
    SteppingClock clock([&script](int delay) {
        if (DocsImageScript* receiver = script.load())
            receiver->delayReached(delay);
    });
    TMainForm mainForm(nullptr, &clock);
    TStopForm stopForm;
    mainForm.setResultsDialog(&stopForm);
    mainForm.show();

    DocsImageScript docs(mainForm, stopForm, clock, QString::fromLocal8Bit(argv[1]));
    script.store(&docs);
    docs.start();
    const int result = application.exec();
    script.store(nullptr);
    return result != 0 ? result : docs.exitCode();
}
