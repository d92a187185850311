// The whole program ulvamir-protocols: command line, application object, window, export.
#include "ProtocolsProgram.h"

#include <QApplication>
#include <QTimer>

#include "ChartFile.h"
#include "LanePicture.h"
#include "ProgramStart.h"
#include "ProtocolsCommandLine.h"
#include "ProtocolsWindow.h"
#include "QtArguments.h"

int ProtocolsProgram::run(int argc, char** argv,
                          const std::function<void(ProtocolsWindow&)>& started) {
    // The command line is checked before anything of Qt starts, so --help, --version and a
    // refused option need no display.
    bool platformGiven = false;
    const std::vector<const char*> ours = QtArguments::withoutQtOptions(argc, argv, platformGiven);
    ProtocolsCommandLine commandLine;
    if (!commandLine.parse(static_cast<int>(ours.size()), ours.data()))
        return ProgramStart::answer(commandLine.output(), commandLine.error(),
                                    commandLine.status());
    const ProgramStart start(QStringLiteral("ulvamir-protocols"));
    // With --quit the chart is written without a window.
    if (!start.prepareFiles({commandLine.exportChart()}) ||
        !start.choosePlatform(commandLine.quit(), platformGiven,
                              "with --export-chart FILE --quit the program runs without one"))
        return 1;

    QApplication application(argc, argv);
    start.identify();
    start.installLanguage(application, commandLine.language());

    if (commandLine.quit()) {
        // No window: the chart is made here, on this thread, and written.
        if (commandLine.exportChart().empty())
            return 0;
        try {
            const auto picture = LanePicture::compute(commandLine.setup(), commandLine.firstStep(),
                                                      commandLine.lastStep());
            const QString error = ChartFile::save(*picture, FilePath(commandLine.exportChart()),
                                                  LanePicture::caption(commandLine.setup()));
            if (!error.isEmpty()) {
                start.tell(error);
                return 1;
            }
        } catch (const std::exception& error) {
            start.tell(error.what());
            return 1;
        }
        return 0;
    }

    ProtocolsWindow window;
    window.start(commandLine.setup());
    if (commandLine.stepsGiven()) {
        window.goToStep(commandLine.lastStep());
        window.showFrom(commandLine.firstStep());
    }
    if (!commandLine.exportChart().empty())
        window.exportChart(commandLine.firstStep(), commandLine.lastStep(),
                           FilePath(commandLine.exportChart()), [&start](const QString& error) {
                               if (!error.isEmpty())
                                   start.tell(error);
                           });
    window.show();
    if (started)
        started(window);
    return application.exec();
}
