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
            std::int64_t runEnd = 0;
            const auto picture = LanePicture::compute(commandLine.setup(), commandLine.firstStep(),
                                                      commandLine.lastStep(), nullptr, &runEnd);
            // Steps that start after every lane's end would be a chart of empty rows: a usage
            // error, told as the command line tells one, and nothing is written.
            if (LanePicture::startsAfterEnd(commandLine.firstStep(), runEnd)) {
                start.tell(QStringLiteral("--steps: %1:%2 starts after the run's last step %3 "
                                          "(the slowest lane ends there)")
                               .arg(commandLine.firstStep())
                               .arg(commandLine.lastStep())
                               .arg(runEnd));
                return 2;
            }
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
