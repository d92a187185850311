// The whole program ulvamir-protocols: command line, application object, window, export.
#include "ProtocolsProgram.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "AtomicFile.h"
#include "ChartFile.h"
#include "LanePicture.h"
#include "Language.h"
#include "ProtocolsCommandLine.h"
#include "ProtocolsWindow.h"
#include "QtArguments.h"

namespace {

int printAndExit(const ProtocolsCommandLine& commandLine) {
    std::fputs(commandLine.output().c_str(), stdout);
    std::fputs(commandLine.error().c_str(), stderr);
    std::fflush(stdout);
    return commandLine.status();
}

// A batch run writes nothing to standard error but its own messages: Qt's note that
// XDG_RUNTIME_DIR is not set (usual in a batch job) is left out, everything else passed on.
QtMessageHandler previousHandler = nullptr;
void batchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
        message.startsWith(QLatin1String("QStandardPaths: runtime directory")))
        return;
    previousHandler(type, context, message);
}

} // namespace

int ProtocolsProgram::run(int argc, char** argv,
                          const std::function<void(ProtocolsWindow&)>& started) {
    // The command line is checked before anything of Qt starts, so --help, --version and a
    // refused option need no display.
    bool platformGiven = false;
    const std::vector<const char*> ours = QtArguments::withoutQtOptions(argc, argv, platformGiven);
    ProtocolsCommandLine commandLine;
    if (!commandLine.parse(static_cast<int>(ours.size()), ours.data()))
        return printAndExit(commandLine);

    ulvamir::AtomicFile::removeTemporariesOnSignals();
    // The file is tried before anything runs: a path that cannot be written ends the program
    // at once, with nothing written.
    if (!commandLine.exportChart().empty()) {
        try {
            ulvamir::AtomicFile::probe(commandLine.exportChart());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "ulvamir-protocols: %s\n", error.what());
            return 1;
        }
    }
    const bool noPlatform = !platformGiven && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (commandLine.quit()) {
        if (noPlatform)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(batchMessages);
    } else if (noPlatform && qEnvironmentVariableIsEmpty("DISPLAY") &&
               qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("ulvamir-protocols: no display to show the window on (DISPLAY is not set); "
                   "with --export-chart FILE --quit the program runs without one\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    QApplication::setApplicationName(QStringLiteral("ulvamir-protocols"));
    QApplication::setApplicationVersion(QStringLiteral(ULVAMIR_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ulvamir-protocols"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ulvamir-protocols")));
    // The window's language, with Qt's own dialogs and the numbers shown to match.
    QString languageProblem;
    if (!Language::install(application, commandLine.language(), QStringLiteral("ulvamir-protocols"),
                           &languageProblem))
        std::fprintf(stderr, "ulvamir-protocols: %s\n", languageProblem.toLocal8Bit().constData());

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
                std::fprintf(stderr, "ulvamir-protocols: %s\n", error.toLocal8Bit().constData());
                return 1;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "ulvamir-protocols: %s\n", error.what());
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
                           FilePath(commandLine.exportChart()), [&window](const QString& error) {
                               if (!error.isEmpty())
                                   std::fprintf(stderr, "ulvamir-protocols: %s\n",
                                                error.toLocal8Bit().constData());
                               (void)window;
                           });
    window.show();
    if (started)
        started(window);
    return application.exec();
}
