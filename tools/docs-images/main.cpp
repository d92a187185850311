// ulvamir-docs-images [--lang ru|en] DIR: the images of docs/ taken from preset, seeded runs of
// the windows.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "DocsImageScript.h"
#include "MainUnit.h"
#include "SimulatorApplication.h"
#include "SteppingClock.h"
#include "StopUnit.h"

int main(int argc, char* argv[]) {
    // Russian unless --lang says otherwise: the images follow the guide they are made for,
    // not the system's language.
    Language::Code language = Language::Code::Russian;
    int first = 1;
    if (argc == 4 && std::strcmp(argv[1], "--lang") == 0) {
        const std::optional<Language::Code> given =
            Language::parse(QString::fromLocal8Bit(argv[2]));
        if (!given) {
            std::fprintf(stderr, "ulvamir-docs-images: %s\n",
                         qPrintable(Language::refusal(QString::fromLocal8Bit(argv[2]))));
            return 2;
        }
        language = *given;
        first = 3;
    }
    if (argc != first + 1) {
        std::fprintf(stderr, "usage: ulvamir-docs-images [--lang ru|en] OUTPUT_DIRECTORY\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The windows are built as the program builds them, with demo delays that last until
    // the script has looked at each one.
    SimulatorApplication application(argc, argv, language);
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

    DocsImageScript docs(mainForm, stopForm, clock, QString::fromLocal8Bit(argv[first]));
    script.store(&docs);
    docs.start();
    const int result = application.exec();
    script.store(nullptr);
    return result != 0 ? result : docs.exitCode();
}
