// The whole program ulvamir-lab: command line, application object, window, exports.
#include "LabProgram.h"

#include <QApplication>
#include <QTimer>
#include <vector>

#include "LabCommandLine.h"
#include "LabWindow.h"
#include "ProgramStart.h"
#include "QtArguments.h"
#include "SeriesForm.h"

int LabProgram::run(int argc, char** argv, const std::function<void(LabWindow&)>& started) {
    // The command line is checked before anything of Qt starts, so --help, --version, a
    // refused option and a typo such as "-quit" need no display. Qt's own options are left
    // to the application object.
    bool platformGiven = false;
    const std::vector<const char*> ours = QtArguments::withoutQtOptions(argc, argv, platformGiven);
    LabCommandLine commandLine;
    if (!commandLine.parse(static_cast<int>(ours.size()), ours.data()))
        return ProgramStart::answer(commandLine.output(), commandLine.error(),
                                    commandLine.status());
    const ProgramStart start(QStringLiteral("ulvamir-lab"));
    // With --quit the program works as a batch job and shows no window.
    if (!start.prepareFiles(
            {commandLine.exportCsv(), commandLine.exportPlot(), commandLine.exportReport()}) ||
        !start.choosePlatform(commandLine.quit(), platformGiven,
                              "with --quit the program runs without one"))
        return 1;

    QApplication application(argc, argv);
    start.identify();
    start.installLanguage(application, commandLine.language());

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
                start.tell(error);
            else
                window.showWriteError(error);
        };
        // A failed series is told in the window's status line; with --quit also here.
        if (commandLine.quit() && !window.seriesFailure().isEmpty()) {
            status = 1;
            start.tell(window.seriesFailure());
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
                start.tell("the series could not start");
                QCoreApplication::exit(2);
            }
        });
    return application.exec();
}
