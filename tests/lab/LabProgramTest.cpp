// ulvamir-lab as a program: refused options exit 2 before Qt starts, with the messages of
// ulvamir-series; --run --export-csv --export-plot --quit; and a close during a series ends
// the process within a second.
#include <QtTest>

#include <QProcess>
#include <QProgressBar>
#include <QSvgRenderer>
#include <QWindow>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildProgram.h"
#include "LabCommandLine.h"
#include "LabProgram.h"
#include "LabWindow.h"

namespace {

// main compares argv[1] with this flag: when it is there, the process runs the lab program itself
// instead of the tests. closeDuringASeriesEndsTheProcess passes it as the first argument of the
// child it starts.
constexpr const char* kChildFlag = "--program";

// The child: the program itself, with a window that says "ready" once its series is under
// way and closes as the window system's close button does when told "close".
int runProgram(int argc, char** argv) {
    // argv[1] is the child flag and is skipped, so LabProgram::run sees the program's name and the
    // options only. For example, "test --program --N 5" becomes "test --N 5".
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    // The trailing null keeps the array terminated the way argv is, and the count passed below
    // leaves it out (size() - 1).
    args.push_back(nullptr);
    // The pointer is set inside the callback. The timer's own lambda captures it by value once it
    // has been assigned.
    QTimer* ready = nullptr;
    // LabProgram::run calls the callback with its window, and its return value becomes the child's
    // exit status.
    const int status =
        LabProgram::run(static_cast<int>(args.size()) - 1, args.data(), [&](LabWindow& window) {
            // The window is the timer's parent, so the timer goes away with the window.
            ready = new QTimer(&window);
            // The timer polls every 5 ms until the series has visibly started.
            ready->setInterval(5);
            QObject::connect(ready, &QTimer::timeout, &window, [&window, ready] {
                // "ready" is held back until the series is running and the progress bar has left
                // 0, so the close asked for afterwards lands in the middle of a series and not
                // before it starts.
                if (!window.running() || window.progressBar()->value() == 0)
                    return;
                // The timer is stopped before announcing, so sayReady is called only once.
                ready->stop();
                ChildProgram::sayReady();
            });
            ready->start();
            ChildProgram::closeOnRequest(&window, [&window] { window.windowHandle()->close(); });
        });
    return status;
}

// A status of -1 means the process was never seen to finish (timeout, failed fork or failed wait).
// A status of -2 means it ended other than by a normal exit, for example by a signal.
struct Result {
    int status = -1;
    QByteArray out, err;
};

// Runs a program with a settings folder of its own and the given Qt platform (none: neither a
// platform nor a display, as in a batch job).
// The extra variables (name=value) are set after the platform's.
Result run(const QString& program, const QStringList& arguments, const QString& settings,
           const QString& platform = QStringLiteral("offscreen"),
           const QStringList& variables = {}) {
    // Each call starts one process and blocks until it ends. Standard output and error are read
    // only after it has finished.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The language comes from the variables given, not from the test's own environment.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    // An empty platform removes the platform variable and both display variables, so Qt finds
    // neither, as in a batch job.
    if (platform.isEmpty()) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    // Settings are read and written under this folder and not the user's, so runs cannot see or
    // change a real configuration.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    // Each entry is split at its first '=': "LANG=en_US.UTF-8" gives the name LANG and the value
    // en_US.UTF-8, and any later '=' stays in the value. These are inserted last, so they override
    // what was set above.
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0),
                           variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    // The limit is 60 s. On timeout the process is killed and reaped, and the result keeps status
    // -1 with no output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash is reported as -2, so it can never match an expected exit code.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Runs ulvamir-lab with arguments that are bytes, as a shell passes them (QProcess would take
// them as text): standard error goes to the file errors.
Result runBytes(const std::vector<std::string>& arguments, const QString& settings,
                const QString& errors) {
    // The strings own the bytes that argv points into. They are not resized after the pointers are
    // taken, so the pointers stay valid up to execv.
    std::vector<std::string> copies{ULVAMIR_LAB_PATH};
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray config = QFile::encodeName(settings);
    const QByteArray errorsPath = QFile::encodeName(errors);
    // The environment and descriptors are changed only in the child after fork, so the test
    // process keeps its own.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_CONFIG_HOME", config.constData(), 1);
        // Standard error is sent to a file so it can be read once waitpid returns. O_TRUNC means
        // each call replaces the errors of the previous one.
        const int fd = ::open(errorsPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Only status and err are filled in here. Standard output is not captured, so out stays empty.
    Result result;
    int status = 0;
    // A failed fork or wait leaves status at -1.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return result;
    // As in run, a process ended by a signal gives -2.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    QFile file(errors);
    if (file.open(QIODevice::ReadOnly))
        result.err = file.readAll();
    return result;
}

// The contents of the file whose name is the bytes path; "(missing)" when there is none.
QByteArray bytesOf(const std::string& path) {
    // The bytes path goes straight to open, so it is never turned into text and back the way a
    // QFile name would be.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The marker texts make a comparison fail visibly where an empty result could match empty
    // expected output.
    if (fd < 0)
        return "(missing)";
    QFile file;
    // With AutoCloseHandle the QFile owns the descriptor. If that open fails, the descriptor is
    // closed here by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return "(unreadable)";
    }
    return file.readAll();
}

// With no newline indexOf gives -1 and left(-1) returns the whole array. For example, "a\nb\n"
// gives "a" and "abc" gives "abc".
QByteArray firstLine(const QByteArray& text) {
    return text.left(text.indexOf('\n'));
}

// A missing or unreadable file yields a marker text instead of empty bytes, so it cannot equal an
// empty expected output.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

// Every test starts ulvamir-lab or ulvamir-series as separate processes and checks their exit
// status, output and files. The one exception is commandLineChoosesTheFigure, which parses in this
// process.
class LabProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedOptionsExitTwoBeforeQtStarts_data();
    void refusedOptionsExitTwoBeforeQtStarts();
    void helpAndVersion();
    void runExportsAndQuits_data();
    void runExportsAndQuits();
    void failedExportWithQuitExitsOne();
    void figureFollowsTheLanguage_data();
    void figureFollowsTheLanguage();
    void withoutADisplayTyposAreRefused_data();
    void withoutADisplayTyposAreRefused();
    void batchRunTakesDefaultsAndLeavesSettingsAlone();
    void commandLineChoosesTheFigure_data();
    void commandLineChoosesTheFigure();
    void openedSeriesMakeAComparisonFigure();
    void pathsStayTheBytesGiven();
    void closeDuringASeriesEndsTheProcess();

private:
    // This folder is given to every run as XDG_CONFIG_HOME.
    // batchRunTakesDefaultsAndLeavesSettingsAlone writes a remembered form into it.
    QTemporaryDir settings_;
    // Exported tables, figures and error files are written here. Names differ per test and per row
    // so one row's files do not hide another's.
    QTemporaryDir out_;
    const QString lab_ = QStringLiteral(ULVAMIR_LAB_PATH);
    const QString series_ = QStringLiteral(ULVAMIR_SERIES_PATH);
};

void LabProgramTest::initTestCase() {
    QVERIFY(settings_.isValid());
    QVERIFY(out_.isValid());
}

// Each row gives the options, the first line expected on standard error (empty for "any non-empty
// line") and whether ulvamir-series must refuse the same options with the same line.
void LabProgramTest::refusedOptionsExitTwoBeforeQtStarts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("seriesOption"); // ulvamir-series refuses it with the same line

    QTest::newRow("k below 5") << QStringList{"--k", "4"} << QByteArray("--k: 4 is outside 5..50")
                               << true;
    QTest::newRow("h range ends below its start")
        << QStringList{"--h", "5:1"} << QByteArray("--h: range 5:1 ends below its start") << true;
    QTest::newRow("p not a number")
        << QStringList{"--p", "99,x"} << QByteArray("--p: \"x\" is not a whole number") << true;
    QTest::newRow("runs 0") << QStringList{"--runs", "0"}
                            << QByteArray("--runs: 0 is outside 1..1000000") << true;
    QTest::newRow("seed too large")
        << QStringList{"--seed", "4294967296"}
        << QByteArray("--seed: 4294967296 is outside 0..4294967295") << true;
    QTest::newRow("jobs 0") << QStringList{"--jobs", "0"}
                            << QByteArray("--jobs: 0 is outside 1..1024") << true;
    // 200000 on its own is inside 1..1000000. The limit is on the product of points and runs: 10 x
    // 200000 = 2000000, which is above 1000000.
    QTest::newRow("too many runs")
        << QStringList{"--runs", "200000"}
        << QByteArray("--runs: the series would have 10 points x 200000 runs = 2000000 runs, more "
                      "than the 1000000 allowed")
        << true;
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << QByteArray("--bogus: unknown option") << true;
    QTest::newRow("option without its value")
        << QStringList{"--k"} << QByteArray("--k: a value is missing") << true;
    QTest::newRow("option followed by another")
        << QStringList{"--h", "--run"} << QByteArray("--h: a value is missing") << true;
    QTest::newRow("plot of another kind")
        << QStringList{"--export-plot", "plot.gif"}
        << QByteArray("--export-plot: plot.gif does not end in .png, .svg or .pdf") << false;
    QTest::newRow("empty csv name") << QStringList{"--export-csv", ""}
                                    << QByteArray("--export-csv: the file name is empty") << false;
    QTest::newRow("empty plot name")
        << QStringList{"--export-plot", ""} << QByteArray("--export-plot: the file name is empty")
        << false;
    QTest::newRow("plot given twice") << QStringList{"--plot", "rate:p", "--plot", "rate:h"}
                                      << QByteArray("--plot: given more than once") << false;
    QTest::newRow("plot of no measure")
        << QStringList{"--plot", "speed:h"}
        << QByteArray("--plot: \"speed:h\" is not Y:X with Y one of rate, throughput, steps and "
                      "X one of p, h, k, N, window")
        << false;
    QTest::newRow("plot without its x")
        << QStringList{"--plot", "rate"}
        << QByteArray("--plot: \"rate\" is not Y:X with Y one of rate, throughput, steps and X "
                      "one of p, h, k, N, window")
        << false;
    QTest::newRow("scale of no kind")
        << QStringList{"--scale-y", "logarithmic"}
        << QByteArray("--scale-y: \"logarithmic\" is not log, linear or auto") << false;
    QTest::newRow("open a missing file")
        << QStringList{"--open", "no such file.csv"}
        << QByteArray("--open: no such file.csv: cannot read: No such file or directory") << false;
    QTest::newRow("single-dash quit")
        << QStringList{"-quit"} << QByteArray("-quit: unknown option") << true;
    QTest::newRow("single-dash plot")
        << QStringList{"-plot", "rate:h"} << QByteArray("-plot: unknown option") << false;
    // "out.png" and "./out.png" are different strings naming one file, so the clash is found by
    // path and not by text.
    QTest::newRow("csv and plot to one file")
        << QStringList{"--export-csv", "out.png", "--export-plot", "./out.png"}
        << QByteArray("--export-plot: ./out.png is the --export-csv file too; give each export a "
                      "file of its own")
        << false;
    QTest::newRow("no block to send")
        << QStringList{"--N", "0"}
        << QByteArray("--N: with N = 0 no block is sent and there is nothing to measure; give N "
                      "of at least 1")
        << false;
    QTest::newRow("colour by nothing known")
        << QStringList{"--colour-by", "colour"}
        << QByteArray("--colour-by: \"colour\" is not one of p, h, k, N, protocol, window")
        << false;
    // The file opened exists, so --open is accepted and only the stray word is refused.
    QTest::newRow("open a file, then a stray word")
        << QStringList{"--open", QFINDTESTDATA("LabProgramTest.cpp"), "stray"}
        << QByteArray("stray: unexpected argument; ulvamir-lab takes options only") << false;
    QTest::newRow("language not offered")
        << QStringList{"--lang", "de"}
        << QByteArray("--lang: 'de' is not a language of the program; use ru or en") << false;
    // This source file exists but is no series. The row checks the status and line count, not the
    // wording.
    QTest::newRow("open a file that is no series")
        << QStringList{"--open", QFINDTESTDATA("LabProgramTest.cpp")} << QByteArray() << false;
}

// "--run --quit" is appended to each row, so the refusal must happen before anything is run or
// shown.
void LabProgramTest::refusedOptionsExitTwoBeforeQtStarts() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QFETCH(bool, seriesOption);
    // A platform that does not exist: had Qt started, the program would abort instead.
    const Result lab = run(lab_, arguments + QStringList{"--run", "--quit"}, settings_.path(),
                           QStringLiteral("no-such-platform"));
    QCOMPARE(lab.status, 2);
    QVERIFY(lab.out.isEmpty());
    // Exactly two lines are expected: the message and a hint.
    QCOMPARE(lab.err.count('\n'), 2); // the message and a hint
    if (!message.isEmpty())
        QCOMPARE(firstLine(lab.err), message);
    else
        QVERIFY(!firstLine(lab.err).isEmpty());
    // ulvamir-series is given the row's options without --run --quit and must fail with status 2
    // and the same first line.
    if (seriesOption) {
        const Result series = run(series_, arguments, settings_.path());
        QCOMPARE(series.status, 2);
        QCOMPARE(firstLine(lab.err), firstLine(series.err));
    }
}

// Both calls use a platform that does not exist, so --version and --help must answer with status 0
// without Qt starting a platform.
void LabProgramTest::helpAndVersion() {
    const Result version = run(lab_, {"--version"}, settings_.path(), "no-such-platform");
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QByteArray("ulvamir-lab 1.0\n"));
    const Result help = run(lab_, {"--help"}, settings_.path(), "no-such-platform");
    QCOMPARE(help.status, 0);
    // Each listed option must appear somewhere in the help text. The option name is the failure
    // message.
    for (const char* option :
         {"--k", "--N", "--p", "--h", "--runs", "--seed", "--jobs", "--run", "--export-csv",
          "--export-plot", "--quit", "--open", "--plot", "--scale-x", "--scale-y"})
        QVERIFY2(help.out.contains(option), option);
}

void LabProgramTest::runExportsAndQuits_data() {
    QTest::addColumn<QString>("plot");
    QTest::newRow("PNG") << "plot.png";
    QTest::newRow("SVG") << "plot.svg";
}

// Each row runs the lab with Qt's -platform option in front and exports a table and a picture. The
// table must be byte for byte what ulvamir-series prints for the same options.
void LabProgramTest::runExportsAndQuits() {
    QFETCH(QString, plot);
    // With 3 values of p and 2 of h the series has 3 x 2 = 6 points, hence the header plus 6 lines
    // checked below.
    const QStringList seriesArguments{"--k", "5",   "--N",    "800", "--p",    "99,999,1234",
                                      "--h", "1,2", "--runs", "3",   "--seed", "5"};
    // The table is named after the picture (plot.png.csv, plot.svg.csv), so the two rows write
    // different tables.
    const QString csv = out_.filePath(plot + QStringLiteral(".csv"));
    const QString picture = out_.filePath(plot);
    // Qt's own options may come along; the application object takes them.
    const Result lab = run(lab_,
                           QStringList{"-platform", "offscreen"} + seriesArguments +
                               QStringList{"--jobs", "2", "--run", "--export-csv", csv,
                                           "--export-plot", picture, "--quit"},
                           settings_.path());
    // On failure the lab's standard error is shown as the message.
    QVERIFY2(lab.status == 0, lab.err.constData());

    const Result series =
        run(series_, seriesArguments + QStringList{"--format", "csv"}, settings_.path());
    QCOMPARE(series.status, 0);
    QCOMPARE(series.out.count('\n'), 1 + 6);
    QCOMPARE(contents(csv), series.out);

    if (plot.endsWith(QStringLiteral(".svg"))) {
        QSvgRenderer svg(picture);
        QVERIFY(svg.isValid());
        // SVG and PNG are both checked for a 1600 x 1000 figure, through the view box and the
        // image size.
        QCOMPARE(svg.viewBox(), QRect(0, 0, 1600, 1000));
    } else {
        QCOMPARE(QImage(picture).size(), QSize(1600, 1000));
    }
}

// run clears LANGUAGE, LC_ALL, LC_MESSAGES and LANG first, so each row's environment list is all
// the locale the program sees. The --lang rows check that the option wins over LANG.
void LabProgramTest::figureFollowsTheLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("title");
    const QString english = QStringLiteral("Re-request rate Nres/N");
    const QString russian = QStringLiteral("Частота переспросов Nres/N");
    QTest::newRow("--lang en") << QStringList{"--lang", "en"} << QStringList{} << english;
    QTest::newRow("--lang ru over LANG English")
        << QStringList{"--lang", "ru"} << QStringList{"LANG=en_US.UTF-8"} << russian;
    QTest::newRow("LANG English") << QStringList{} << QStringList{"LANG=en_US.UTF-8"} << english;
    QTest::newRow("LANGUAGE Russian first")
        << QStringList{} << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=ru"} << russian;
    QTest::newRow("LC_ALL C") << QStringList{} << QStringList{"LC_ALL=C"} << russian;
}

// The exported figure speaks the language chosen, with no window; the csv is the same bytes in
// both languages.
void LabProgramTest::figureFollowsTheLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, title);
    const QString picture = out_.filePath(QStringLiteral("language.svg"));
    const QString csv = out_.filePath(QStringLiteral("language.csv"));
    const Result lab = run(lab_,
                           arguments + QStringList{"--k", "5", "--N", "300", "--p", "99,199", "--h",
                                                   "1,3", "--runs", "2", "--run", "--export-plot",
                                                   picture, "--export-csv", csv, "--quit"},
                           settings_.path(), QStringLiteral("offscreen"), environment);
    QVERIFY2(lab.status == 0, lab.err.constData());
    // Standard error must stay empty too, not just the status be 0.
    QVERIFY2(lab.err.isEmpty(), lab.err.constData());
    const QString svg = QString::fromUtf8(contents(picture));
    // The title is searched in the SVG's title element. On failure the first 400 characters are
    // shown.
    QVERIFY2(svg.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")),
             qPrintable(svg.left(400)));
    const Result series = run(
        series_,
        {"--k", "5", "--N", "300", "--p", "99,199", "--h", "1,3", "--runs", "2", "--format", "csv"},
        settings_.path());
    // The table has no words in it that depend on language: it matches the ulvamir-series output
    // whatever the row's language.
    QCOMPARE(contents(csv), series.out);
}

// N = 200000000 and 20 runs would take a long time, so a prompt exit with status 1 shows the paths
// were tried first. Status 1, not 2, because the options themselves are accepted.
void LabProgramTest::failedExportWithQuitExitsOne() {
    // The paths are tried before the series: a series of minutes never starts.
    const QString missing = out_.filePath(QStringLiteral("no such folder/table.csv"));
    const QString picture = out_.filePath(QStringLiteral("not written.png"));
    QElapsedTimer timer;
    timer.start();
    const Result lab = run(lab_,
                           {"--N", "200000000", "--p", "99", "--runs", "20", "--run",
                            "--export-plot", picture, "--export-csv", missing, "--quit"},
                           settings_.path(), QStringLiteral("no-such-platform"));
    QCOMPARE(lab.status, 1);
    // The message names the folder path that cannot be written, in local 8-bit encoding.
    QVERIFY2(lab.err.contains(missing.toLocal8Bit()), lab.err.constData());
    QVERIFY(!QFile::exists(picture));
    // The filter also catches partial or temporary files whose names contain "not written", not
    // only the final picture.
    QVERIFY(
        QDir(out_.path()).entryList(QDir::Files).filter(QStringLiteral("not written")).isEmpty());
}

// Typos are refused with 2. A window that cannot be shown fails with 1, and its message points at
// --quit.
void LabProgramTest::withoutADisplayTyposAreRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("-quit") << QStringList{"-quit"} << 2 << QByteArray("-quit: unknown option");
    QTest::newRow("-run") << QStringList{"-run"} << 2 << QByteArray("-run: unknown option");
    QTest::newRow("-plot") << QStringList{"-plot", "rate:h", "--quit"} << 2
                           << QByteArray("-plot: unknown option");
    QTest::newRow("a window with no display")
        << QStringList{"--p", "99"} << 1
        << QByteArray("ulvamir-lab: no display to show the window on (DISPLAY is not set); with "
                      "--quit the program runs without one");
}

// With neither a display nor a platform, a typo is refused with status 2 and a message, and a
// window that cannot be shown says so, where Qt would abort.
void LabProgramTest::withoutADisplayTyposAreRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    // An empty platform makes run remove QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
    const Result lab = run(lab_, arguments, settings_.path(), QString());
    QCOMPARE(lab.status, status);
    QCOMPARE(firstLine(lab.err), message);
}

// A batch run with Qt's own -style and no display: the form remembered from an earlier session
// plays no part (the table is that of ulvamir-series with the same options), the settings file
// stays as it was, no settings folder is made where there was none, and standard error stays
// empty.
void LabProgramTest::batchRunTakesDefaultsAndLeavesSettingsAlone() {
    // home's "config" folder is never made. It serves as a settings folder that does not exist,
    // which must still not exist afterwards.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString remembered = settings_.filePath(QStringLiteral("Ulvamir/ulvamir-lab.conf"));
    QVERIFY(QDir().mkpath(QFileInfo(remembered).path()));
    // The remembered values differ from the defaults (k=20, N=700 and more). If they were used,
    // the table would differ from ulvamir-series run with the same given options.
    const QByteArray form = "[form]\nk=20\nN=700\nh=7\nruns=9\nseed=44\npOffered=999\n"
                            "pFree=1234\nprotocol=go-back-n\n";
    {
        // The file is closed when the block ends, so its bytes are on disk before the lab starts.
        QFile file(remembered);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(form);
    }
    const QStringList given{"--p", "99,999", "--h", "2", "--N", "400", "--runs", "2"};
    const QString csv = out_.filePath(QStringLiteral("batch.csv"));
    const Result series = run(series_, given + QStringList{"--format", "csv"}, settings_.path());
    QCOMPARE(series.status, 0);
    // The loop makes one run with the remembered form present and one with a settings folder that
    // does not exist.
    for (const QString& settings : {settings_.path(), home.filePath(QStringLiteral("config"))}) {
        const Result lab = run(lab_,
                               QStringList{"-style", "fusion"} + given +
                                   QStringList{"--run", "--export-csv", csv, "--quit"},
                               settings, QString());
        QVERIFY2(lab.status == 0, lab.err.constData());
        QCOMPARE(lab.err, QByteArray());
        QCOMPARE(contents(csv), series.out);
    }
    // The settings file must be byte for byte what was written.
    QCOMPARE(contents(remembered), form);
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("config"))));
}

// Each row gives options parsed in this process, with no program run, and what the parsed plot
// choice and series name must be.
void LabProgramTest::commandLineChoosesTheFigure_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("plot");     // the first plot's choice by name, "" for none
    QTest::addColumn<QString>("colourBy"); // its group, "" for the default
    QTest::addColumn<QString>("scales");   // x and y
    QTest::addColumn<QString>("name");     // of the series run
    // --colour-by alone still gives a plot choice, "rate:p" with both scales auto.
    QTest::newRow("colour by protocol") << QStringList{"--colour-by", "protocol"} << "rate:p"
                                        << "protocol"
                                        << "auto auto"
                                        << "";
    QTest::newRow("auto scale, as in setups")
        << QStringList{"--plot", "steps:N", "--scale-x", "auto", "--scale-y", "log"} << "steps:N"
        << ""
        << "auto log"
        << "";
    // The Cyrillic name goes in as UTF-8 bytes and is compared after fromStdString, so it must
    // come back through seriesName unchanged.
    QTest::newRow("a name for the series run") << QStringList{"--run", "--name", "Группа 3"} << ""
                                               << ""
                                               << ""
                                               << "Группа 3";
}

// The figure's choices on the command line are taken as the window's controls take them.
void LabProgramTest::commandLineChoosesTheFigure() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, plot);
    QFETCH(QString, colourBy);
    QFETCH(QString, scales);
    QFETCH(QString, name);
    // argv is built only after words is complete, so the pointers into words are not moved by a
    // later push_back.
    std::vector<QByteArray> words{"ulvamir-lab"};
    for (const QString& argument : arguments)
        words.push_back(argument.toUtf8());
    std::vector<const char*> argv;
    for (const QByteArray& word : words)
        argv.push_back(word.constData());
    LabCommandLine commandLine;
    QVERIFY2(commandLine.parse(static_cast<int>(argv.size()), argv.data()),
             commandLine.error().c_str());
    // A plot choice must exist exactly when the row names one.
    QCOMPARE(commandLine.plot().has_value(), !plot.isEmpty());
    if (commandLine.plot()) {
        QCOMPARE(commandLine.plot()->plotName(), plot);
        // The group is optional, and an empty string stands for none.
        QCOMPARE(commandLine.plot()->group ? PlotChoice::name(*commandLine.plot()->group)
                                           : QString(),
                 colourBy);
        QCOMPARE(PlotChoice::name(commandLine.plot()->xScale) + QLatin1Char(' ') +
                     PlotChoice::name(commandLine.plot()->yScale),
                 scales);
    }
    QCOMPARE(QString::fromStdString(commandLine.seriesName()), name);
}

void LabProgramTest::openedSeriesMakeAComparisonFigure() {
    // Two series of ulvamir-series, drawn together on the plot the command line chooses,
    // with no window and no series run.
    const QString a = out_.filePath(QStringLiteral("a.csv"));
    const QString b = out_.filePath(QStringLiteral("b.csv"));
    const QStringList common{"--h", "1,3,10", "--runs", "3", "--N", "500", "--format", "csv"};
    // The two series differ only in p (999 and 9999), so each is a distinct table for the
    // comparison figure.
    QCOMPARE(
        run(series_, common + QStringList{"--p", "999", "--output", a}, settings_.path()).status,
        0);
    QCOMPARE(
        run(series_, common + QStringList{"--p", "9999", "--output", b}, settings_.path()).status,
        0);
    const QString figure = out_.filePath(QStringLiteral("cmp.pdf"));
    // The space in the name goes through as one argument, because QProcess passes the list without
    // a shell.
    const QString table = out_.filePath(QStringLiteral("b again.csv"));
    const Result lab = run(lab_,
                           {"--open", a, "--open", b, "--plot", "throughput:h", "--scale-x",
                            "linear", "--export-plot", figure, "--export-csv", table, "--quit"},
                           settings_.path());
    QVERIFY2(lab.status == 0, lab.err.constData());
    // Only the PDF header is checked: the file starts with "%PDF-".
    QVERIFY(contents(figure).startsWith("%PDF-"));
    // The current series is the last opened, written back as it was read.
    QCOMPARE(contents(table), contents(b));
}

// Every path here is built from bytes and handed to the lab through runBytes, so nothing along the
// way turns it into text.
void LabProgramTest::pathsStayTheBytesGiven() {
    // Names that are not UTF-8 and their look-alikes, which the bytes would become if they
    // went through text (each stray byte turns into U+FFFD, EF BF BD).
    const std::string folder = QFile::encodeName(out_.path()).toStdString() + "/";
    const std::string table = folder + "x\xff.csv", picture = folder + "x\xfe.svg";
    const std::string again = folder + "y\xfd.csv", missing = folder + "z\xfc.csv";
    // Each look-alike is first filled with "other\n". If the lab wrote through a decoded name, one
    // of them would change, and the check after the second run would fail.
    const std::vector<std::string> lookAlikes{
        folder + "x\xef\xbf\xbd.csv", folder + "x\xef\xbf\xbd.svg", folder + "y\xef\xbf\xbd.csv"};
    for (const std::string& path : lookAlikes) {
        QFile file;
        // The look-alike is opened by its bytes path for the same reason as in bytesOf.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write("other\n");
    }
    const QString errors = out_.filePath(QStringLiteral("bytes-errors.txt"));

    // A series written as a table and a plot, then opened again and written back.
    Result lab = runBytes({"--p", "99,199", "--N", "300", "--runs", "2", "--run", "--export-csv",
                           table, "--export-plot", picture, "--quit"},
                          settings_.path(), errors);
    QVERIFY2(lab.status == 0, lab.err.constData());
    // The table must exist under the byte name and begin with the CSV header.
    QVERIFY2(bytesOf(table).startsWith("k,p,h,N,"), bytesOf(table).constData());
    QVERIFY(bytesOf(picture).contains("<svg"));
    // The table is opened again and written back under a third byte name. The copy must be
    // identical.
    lab = runBytes({"--open", table, "--export-csv", again, "--quit"}, settings_.path(), errors);
    QVERIFY2(lab.status == 0, lab.err.constData());
    QCOMPARE(bytesOf(again), bytesOf(table));
    for (const std::string& path : lookAlikes)
        QCOMPARE(bytesOf(path), QByteArray("other\n"));

    // A name that cannot be opened is shown with its stray byte escaped.
    lab = runBytes({"--open", missing}, settings_.path(), errors);
    QCOMPARE(lab.status, 2);
    // The stray byte must appear only in escaped form "\xFC", and never as the raw byte.
    QVERIFY2(lab.err.contains("z\\xFC.csv: "), lab.err.constData());
    QVERIFY2(!lab.err.contains("\xfc"), lab.err.constData());
}

// The child is this test program started with the child flag, so it runs LabProgram with a window
// that can report "ready" and be closed on request.
void LabProgramTest::closeDuringASeriesEndsTheProcess() {
    // Runs of about two seconds each: the close comes in the middle of one.
    ChildProgram child({QString::fromLatin1(kChildFlag), "--N", "200000000", "--p", "99", "--h",
                        "1:8", "--runs", "2", "--jobs", "2", "--run"},
                       {QStringLiteral("XDG_CONFIG_HOME=") + settings_.path()});
    // The wait is for the series to have started. On failure the child's standard error is shown.
    QVERIFY2(child.waitForReady(), child.errors().constData());

    // A negative value means the child did not exit after the close.
    const qint64 elapsed = child.closeAndTime();
    QVERIFY2(elapsed >= 0, "the child did not exit");
    QByteArray errors;
    // exitedCleanly fills errors with the reason when the exit was not clean.
    QVERIFY2(child.exitedCleanly(&errors), errors.constData());
    // The whole close, from request to exit, must take less than one second even with runs still
    // going.
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
}

int main(int argc, char** argv) {
    // The check comes before the QCoreApplication is made, so in the child no application object
    // exists yet when LabProgram::run is called.
    if (argc >= 2 && std::strcmp(argv[1], kChildFlag) == 0)
        return runProgram(argc, argv);
    QCoreApplication application(argc, argv);
    LabProgramTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "LabProgramTest.moc"
