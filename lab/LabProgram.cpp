// The whole program ulvamir-lab: command line, application object, window, exports.
#include "LabProgram.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "AtomicFile.h"
#include "LabCommandLine.h"
#include "LabWindow.h"
#include "Language.h"
#include "QtArguments.h"
#include "SeriesForm.h"

namespace {

int printAndExit(const LabCommandLine& commandLine) {
    std::fputs(commandLine.output().c_str(), stdout);
    std::fputs(commandLine.error().c_str(), stderr);
    std::fflush(stdout);
    return commandLine.status();
}

// A batch run writes nothing to standard error but its own messages: Qt's note that
// XDG_RUNTIME_DIR is not set (usual in a batch job) is left out, everything else is passed on.
QtMessageHandler previousHandler = nullptr;
void batchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
        message.startsWith(QLatin1String("QStandardPaths: runtime directory")))
        return;
    previousHandler(type, context, message);
}

} // namespace

int LabProgram::run(int argc, char** argv, const std::function<void(LabWindow&)>& started) {
    // The command line is checked before anything of Qt starts, so --help, --version, a
    // refused option and a typo such as "-quit" need no display. Qt's own options are left
    // to the application object.
    bool platformGiven = false;
    const std::vector<const char*> ours = QtArguments::withoutQtOptions(argc, argv, platformGiven);
    LabCommandLine commandLine;
    if (!commandLine.parse(static_cast<int>(ours.size()), ours.data()))
        return printAndExit(commandLine);

    // A signal that ends the program first removes the temporary file of a write under way.
    ulvamir::AtomicFile::removeTemporariesOnSignals();

    // The files to write are tried before anything runs, so a path that cannot be written
    // ends the program at once rather than after a long series.
    for (const std::string& path :
         {commandLine.exportCsv(), commandLine.exportPlot(), commandLine.exportReport()}) {
        if (path.empty())
            continue;
        try {
            ulvamir::AtomicFile::probe(path);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "ulvamir-lab: %s\n", error.what());
            return 1;
        }
    }
    const bool noPlatform = !platformGiven && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (commandLine.quit()) {
        // With --quit the program works as a batch job and shows no window, so it needs no
        // display unless a platform is named.
        if (noPlatform)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(batchMessages);
    } else if (noPlatform && qEnvironmentVariableIsEmpty("DISPLAY") &&
               qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("ulvamir-lab: no display to show the window on (DISPLAY is not set); with "
                   "--quit the program runs without one\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    QApplication::setApplicationName(QStringLiteral("ulvamir-lab"));
    QApplication::setApplicationVersion(QStringLiteral(ULVAMIR_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ulvamir-lab"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ulvamir-lab")));
    // The window's language, with Qt's own dialogs and the numbers shown to match.
    QString languageProblem;
    if (!Language::install(application, commandLine.language(), QStringLiteral("ulvamir-lab"),
                           &languageProblem))
        std::fprintf(stderr, "ulvamir-lab: %s\n", languageProblem.toLocal8Bit().constData());

    // A batch run neither reads nor changes what the window remembers. With any series
    // option or --run, every option not given takes its default, as in ulvamir-series; only
    // a bare start shows the form remembered from the last session.
    LabWindow window(commandLine.quit() ? LabWindow::Memory::Untouched
                                        : LabWindow::Memory::Remembered);
    if (commandLine.seriesGiven() || commandLine.run())
        window.form()->setFromOptions(commandLine.texts());
    for (const LabCommandLine::Opened& opened : commandLine.opened()) {
        const FilePath path(opened.path);
        window.addSeries(opened.name.empty() ? path.stem() : QString::fromStdString(opened.name),
                         opened.points, path.shown());
    }
    window.setFigureFormat(commandLine.figure());
    if (!commandLine.seriesName().empty())
        window.setNextSeriesName(QString::fromStdString(commandLine.seriesName()));
    if (commandLine.plot())
        window.setPlotChoice(LabWindow::RatePlot, *commandLine.plot());

    // The exports asked for on the command line follow the end of the (first) series, or
    // come at once when no series is run.
    int status = 0;
    bool exported = false;
    const auto exportAll = [&] {
        if (exported)
            return;
        exported = true;
        // With --quit a failed write is reported on standard error and ends the program
        // with status 1; without it, the window shows it and stays.
        const auto report = [&](const QString& error) {
            if (error.isEmpty())
                return;
            status = 1;
            if (commandLine.quit())
                std::fprintf(stderr, "ulvamir-lab: %s\n", error.toLocal8Bit().constData());
            else
                window.showWriteError(error);
        };
        // A failed series is told in the window's status line; with --quit also here.
        if (commandLine.quit() && !window.seriesFailure().isEmpty()) {
            status = 1;
            std::fprintf(stderr, "ulvamir-lab: %s\n",
                         window.seriesFailure().toLocal8Bit().constData());
        }
        if (!commandLine.exportCsv().empty())
            report(window.saveCsv(FilePath(commandLine.exportCsv())));
        if (!commandLine.exportPlot().empty())
            report(window.savePlot(LabWindow::RatePlot, FilePath(commandLine.exportPlot())));
        if (!commandLine.exportReport().empty())
            report(window.saveReport(FilePath(commandLine.exportReport())));
        if (commandLine.quit())
            QCoreApplication::exit(status);
    };
    QObject::connect(&window, &LabWindow::seriesFinished, &window, exportAll);
    if (!commandLine.run() && (commandLine.exports() || commandLine.quit()))
        QTimer::singleShot(0, &window, exportAll);

    if (!commandLine.quit())
        window.show();
    if (started)
        started(window);
    if (commandLine.run())
        QTimer::singleShot(0, &window, [&] {
            if (!window.start()) {
                std::fprintf(stderr, "ulvamir-lab: the series could not start\n");
                QCoreApplication::exit(2);
            }
        });
    return application.exec();
}
