// The whole program ulvamir-lab: command line, application object, window, exports.
#include "LabProgram.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <vector>

#include "AtomicFile.h"
#include "LabCommandLine.h"
#include "LabWindow.h"
#include "QtTranslations.h"
#include "SeriesForm.h"

namespace {

// Qt's own options ("-platform offscreen", "-style fusion") have one dash and a word.
bool hasQtOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '-' && std::strlen(argv[i]) > 2)
            return true;
    return false;
}

int printAndExit(const LabCommandLine& commandLine) {
    std::fputs(commandLine.output().c_str(), stdout);
    std::fputs(commandLine.error().c_str(), stderr);
    std::fflush(stdout);
    return commandLine.status();
}

} // namespace

int LabProgram::run(int argc, char** argv, const std::function<void(LabWindow&)>& started) {
    // The command line is checked before anything of Qt starts, so --help, --version and a
    // refused option need no display. Only when Qt's own options are present does the
    // application object take those out first.
    LabCommandLine commandLine;
    bool proceed = commandLine.parse(argc, argv);
    if (!proceed && (commandLine.status() == 0 || !hasQtOptions(argc, argv)))
        return printAndExit(commandLine);

    // A signal that ends the program first removes the temporary file of a write under way.
    ulvamir::AtomicFile::removeTemporariesOnSignals();

    // The files to write are tried before anything runs, so a path that cannot be written
    // ends the program at once rather than after a long series.
    if (proceed)
        for (const std::string& path : {commandLine.exportCsv(), commandLine.exportPlot()}) {
            if (path.empty())
                continue;
            try {
                ulvamir::AtomicFile::probe(path);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "ulvamir-lab: %s\n", error.what());
                return 1;
            }
        }
    // With --quit the program works as a batch job and shows no window, so it needs no
    // display unless a platform is named.
    if (proceed && commandLine.quit() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    QApplication::setApplicationName(QStringLiteral("ulvamir-lab"));
    QApplication::setApplicationVersion(QStringLiteral(ULVAMIR_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ulvamir-lab"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ulvamir-lab")));
    QtTranslations::install(application);
    if (!proceed) {
        commandLine = LabCommandLine();
        if (!commandLine.parse(argc, argv))
            return printAndExit(commandLine);
    }

    LabWindow window;
    if (commandLine.seriesGiven())
        window.form()->setFromOptions(commandLine.texts());
    for (const LabCommandLine::Opened& opened : commandLine.opened()) {
        const FilePath path(opened.path);
        window.addSeries(path.stem(), opened.points, path.shown());
    }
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
