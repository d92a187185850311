// Several series in the lab window: a finished series stays when the next starts, the list
// names, hides, renames and removes them, a saved csv opens back as a series, a foreign file
// changes nothing; and the table marks points that lie off theory.
#include <QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <fstream>
#include <string>

#include "BlockingRun.h"
#include "LabSetup.h"
#include "LabTestMain.h"
#include "LabWindow.h"
#include "PlotChoice.h"
#include "PlotView.h"
#include "ResultsModel.h"
#include "SeriesForm.h"
#include "SeriesList.h"
#include "SeriesListView.h"
#include "Theory.h"

using ulvamir::PointResult;

namespace {

// Runs the form's series to its end: p values, h values, 200 blocks, 2 runs.
void runSeries(LabWindow& window, const QString& p, const QString& h) {
    // Every offered value is unticked first, so the series runs only the p and h typed here: p
    // "999" with h "1,3" gives two points, as the first test expects.
    SeriesForm& form = *window.form();
    for (int i = 0; i < form.offeredList()->count(); ++i)
        form.offeredList()->item(i)->setCheckState(Qt::Unchecked);
    form.field("--p")->setText(p);
    form.field("--h")->setText(h);
    form.field("--N")->setText(QStringLiteral("200"));
    form.field("--runs")->setText(QStringLiteral("2"));
    // The spy is made before start() so a finish signalled at any time after the start is caught;
    // wait() gives false after 20 seconds without the signal, which fails the check.
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    QVERIFY(window.start());
    QVERIFY(finished.wait(20000));
}

// Gathers the names of the shown series in their order, so the plot's legend names can be compared
// as one list.
QStringList names(const std::vector<ShownSeries>& shown) {
    QStringList result;
    for (const ShownSeries& series : shown)
        result << series.name;
    return result;
}

} // namespace

// Each private slot is one test, run by QTest::qExec in the order declared; every test builds its
// own LabWindow, and all of them share the temporary folder and the settings pointed into it.
class LabSeriesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void finishedSeriesStayAndAreCompared();
    void savedCsvOpensBackAndForeignFilesChangeNothing();
    void pointsOffTheoryAreMarked();
    void setupsReproduceTheFormAndPlots();
    void setupsAndTablesKeepTheBytesOfTheirNames();

private:
    // Holds the settings and every file the tests write; QTemporaryDir deletes it when the test
    // object is destroyed.
    QTemporaryDir dir_;
};

// Runs once before the tests: user settings are read and written inside the temporary folder, and
// the organisation and application names choose the settings file there.
void LabSeriesTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    QCoreApplication::setApplicationName(QStringLiteral("ulvamir-lab-test"));
}

void LabSeriesTest::finishedSeriesStayAndAreCompared() {
    LabWindow window;
    SeriesList& list = *window.seriesList();
    // Both series share k and N, and each has a single p; h varies within each series, so it is
    // left out of its name, as the next checks show.
    runSeries(window, QStringLiteral("999"), QStringLiteral("1,3"));
    runSeries(window, QStringLiteral("9999"), QStringLiteral("1,3,5"));
    QCOMPARE(list.count(), 2);
    const std::vector<int> ids = list.ids();
    // Short names of what sets each series apart: the parameters of one value.
    QCOMPARE(list.name(ids[0]), QStringLiteral("p 999 · k 5 · N 200"));
    QCOMPARE(list.name(ids[1]), QStringLiteral("p 9999 · k 5 · N 200"));
    QCOMPARE(list.points(ids[0]).size(), std::size_t(2));
    QCOMPARE(list.points(ids[1]).size(), std::size_t(3));
    // The table shows the last series; both are drawn, each under its own name.
    QCOMPARE(list.current(), ids[1]);
    // window.points() follows the current series: three points, one per h of the second run.
    QCOMPARE(window.points().size(), std::size_t(3));
    QCOMPARE(names(window.shownSeries()), QStringList({list.name(ids[0]), list.name(ids[1])}));

    // Renamed in place, hidden, chosen for the table, removed: edited through the list's view,
    // as the name's editor and the tick do.
    SeriesListView& view = *window.seriesView();
    // Edits go through the view's model, so they take the same path as the name editor and the
    // tick box.
    QAbstractItemModel& shownList = *view.view()->model();
    const QModelIndex first = shownList.index(0, 0);
    QVERIFY(shownList.setData(first, QStringLiteral("ошибка 10⁻³")));
    QCOMPARE(names(window.shownSeries()),
             QStringList({QStringLiteral("ошибка 10⁻³"), list.name(ids[1])}));
    // A name of spaces only is refused: setData gives false and the earlier name stays.
    QVERIFY(!shownList.setData(first, QStringLiteral("   ")));
    QCOMPARE(first.data().toString(), QStringLiteral("ошибка 10⁻³")); // a name cannot be empty
    // Unticking hides the first series from the plot; the one still shown then has an empty name.
    QVERIFY(shownList.setData(first, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(window.shownSeries().size(), std::size_t(1));
    QVERIFY(window.shownSeries()[0].name.isEmpty()); // one series needs no name on the plot
    // Choosing a series for the table switches window.points() to its two points; the remove
    // button then removes that current series, and the current one falls back to the remaining
    // series.
    list.setCurrent(ids[0]);
    QCOMPARE(window.points().size(), std::size_t(2));
    view.removeButton()->click();
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.current(), ids[1]);
    QCOMPARE(window.points().size(), std::size_t(3));
    // A removal can be undone: the series comes back in its place, with its name and points,
    // hidden as it was.
    QVERIFY(view.undoButton()->isEnabled());
    // Undo puts the series back in its old place, so the list of ids matches the one taken before;
    // afterwards the undo button is disabled again.
    view.undoButton()->click();
    QCOMPARE(list.ids(), ids);
    QCOMPARE(list.name(ids[0]), QStringLiteral("ошибка 10⁻³"));
    QCOMPARE(list.points(ids[0]).size(), std::size_t(2));
    QVERIFY(!list.isShown(ids[0]));
    QVERIFY(!view.undoButton()->isEnabled());
    list.setCurrent(ids[0]);
    view.removeButton()->click();
    QCOMPARE(list.count(), 1);

    // The same name twice is told apart.
    const int again = list.add(list.name(ids[1]), std::vector<ulvamir::PointResult>{});
    QCOMPARE(list.name(again), list.name(ids[1]) + QStringLiteral(" (2)"));
    list.remove(again);

    // The running series cannot be removed; one cancelled before any point leaves no line.
    SeriesForm& form = *window.form();
    // N is made huge so the series cannot finish before cancel(); start() adds its series at once,
    // bringing the count to two.
    form.field("--N")->setText(QStringLiteral("2000000000"));
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    QVERIFY(window.start());
    QCOMPARE(list.count(), 2);
    QVERIFY(!view.removeButton()->isEnabled());
    window.cancel();
    // The finish may already have been signalled inside cancel(), so the count is checked before
    // waiting.
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    // The cancelled series had no point, so its series is dropped and the table again shows the
    // three points of the remaining one.
    QCOMPARE(list.count(), 1);
    QCOMPARE(window.points().size(), std::size_t(3));
}

void LabSeriesTest::savedCsvOpensBackAndForeignFilesChangeNothing() {
    LabWindow window;
    // Two p values and one h give a two-point series.
    runSeries(window, QStringLiteral("499,4999"), QStringLiteral("2"));
    const QString path = dir_.filePath(QStringLiteral("урок 1.csv"));
    // saveCsv and openCsv give an empty string on success and the reason for the failure
    // otherwise.
    QVERIFY(window.saveCsv(path).isEmpty());
    // The points are copied into a vector so their count can be compared after other series are
    // opened.
    const std::vector<PointResult> ran(window.points().begin(), window.points().end());

    // The opened file becomes a second series, current, named after the file without ".csv".
    QVERIFY(window.openCsv(path).isEmpty());
    SeriesList& list = *window.seriesList();
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.name(list.current()), QStringLiteral("урок 1"));
    QCOMPARE(window.points().size(), ran.size());
    // Saving the opened series again must give the same bytes as the first file, so a round trip
    // loses nothing.
    const QString again = dir_.filePath(QStringLiteral("again.csv"));
    QVERIFY(window.saveCsv(again).isEmpty());
    QFile a(path), b(again);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());

    // A default QByteArray is null, so "missing" writes no file, while "" is empty but not null
    // and writes an empty file.
    struct Case {
        const char* name;
        QByteArray bytes; // none: no file at all
        const char* problem;
    };
    const Case cases[] = {
        {"missing", {}, "такого файла нет"},
        {"empty", "", "файл пуст"},
        {"a picture", "\x89PNG\r\n\x1a\n", "в заголовке нет столбца k"},
        {"a bad number",
         "k,p,h,N,runs,seed,Nres_mean,Nres_sd,Nres_ci95,steps_mean,throughput_mean\n"
         "5,99,3,3000,10,1,много,1,1,3100,0.9\n",
         "строка 2, столбец Nres_mean: «много» — не число"},
    };
    // Each refused file must leave the list, the current series and its points as they were.
    for (const Case& c : cases) {
        const QString foreign = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
        if (!c.bytes.isNull()) {
            QFile file(foreign);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const QString problem = window.openCsv(foreign);
        QVERIFY2(problem.startsWith(QStringLiteral("Файл %1 не открыт как серия: ").arg(foreign)),
                 qPrintable(problem));
        QVERIFY2(problem.contains(QString::fromUtf8(c.problem)), qPrintable(problem));
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.name(list.current()), QStringLiteral("урок 1"));
        QCOMPARE(window.points().size(), ran.size());
    }
}

void LabSeriesTest::pointsOffTheoryAreMarked() {
    // The theory of p = 999, h = 3, N = 3000 against made-up measurements.
    PointResult point;
    point.point.p = 999;
    point.runs = 10;
    // The theory stays that of p 999 for every case; only the case's p, runs, mean and interval
    // change.
    point.theory = ulvamir::BlockingRun::theory(5, 999, 3, 3000);
    const double theory = point.theory.Nres;
    struct Case {
        const char* name;
        std::int32_t p;
        std::int64_t runs;
        double mean, ci95;
        bool marked, outside;
    };
    // p + 1 a power of two 2^4..2^10 is marked whatever the interval: the generator's low
    // bits decide the hits there. 2^11 and p <= 7 are not.
    const Case cases[] = {
        {"inside its interval", 999, 10, theory + 0.9, 1.0, false, false},
        {"outside, above", 999, 10, theory + 1.1, 1.0, true, true},
        {"outside, below", 999, 10, theory - 1.1, 1.0, true, true},
        {"every run the same", 999, 10, theory + 0.01, 0.0, true, true},
        {"one run has no interval", 999, 1, theory + 50, 0.0, false, false},
        {"p + 1 a power of two", 1023, 10, theory + 5, 1.0, true, true},
        {"p + 1 = 2^10, inside", 1023, 10, theory + 0.5, 1.0, true, false},
        {"p + 1 = 2^4, one run", 15, 1, theory, 0.0, true, false},
        {"p + 1 = 2^11, inside", 2047, 10, theory, 1.0, false, false},
        {"p + 1 = 2^3, inside", 7, 10, theory, 1.0, false, false},
    };
    for (const Case& c : cases) {
        point.point.p = c.p;
        point.runs = c.runs;
        point.Nres.mean = c.mean;
        point.Nres.ci95 = c.ci95;
        QCOMPARE(ResultsModel::offTheory(point), c.marked);
        // A fresh model per case shows a store holding only this point, so row 0 is the case's
        // point.
        ResultsModel model;
        model.show(1, std::make_shared<const ulvamir::PointStore>(std::vector{point}), 1);
        const QModelIndex ratio = model.index(0, ResultsModel::Ratio);
        // A marked point carries the ⚠ suffix in its ratio text and a background colour; an
        // unmarked one has neither.
        QCOMPARE(model.data(ratio).toString().endsWith(QStringLiteral("⚠")), c.marked);
        QCOMPARE(model.data(ratio, Qt::BackgroundRole).isValid(), c.marked);
        // The tooltip's text on being outside appears exactly for points outside; the line about
        // 1024 appears only for p 1023; the text about the generator's low bits appears for points
        // marked while inside and for p 1023.
        const QString tip =
            model.data(model.index(0, ResultsModel::Nres), Qt::ToolTipRole).toString();
        QCOMPARE(tip.contains(QStringLiteral("одна точка из 20")), c.outside);
        QCOMPARE(tip.contains(QStringLiteral("p + 1 = 1024 = 2^10")), c.p == 1023);
        QCOMPARE(tip.contains(QStringLiteral("младшим битам генератора, и опыт")),
                 (c.marked && !c.outside) || c.p == 1023);
    }
}

// Ticks exactly the protocols of these ids in the form.
static void tickProtocols(SeriesForm& form, const QStringList& ids) {
    // Each item's id is kept under Qt::UserRole; items whose id is not in the list are unticked.
    QListWidget& list = *form.protocolList();
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setCheckState(ids.contains(list.item(i)->data(Qt::UserRole).toString())
                                        ? Qt::Checked
                                        : Qt::Unchecked);
}

void LabSeriesTest::setupsReproduceTheFormAndPlots() {
    const QString path = dir_.filePath(QStringLiteral("урок.json"));
    // value() throws if the plot name is not recognised, so a bad name fails the test here.
    PlotChoice chosen = PlotChoice::fromPlotName(QStringLiteral("throughput:h")).value();
    chosen.group = PlotChoice::Parameter::P;
    chosen.yScale = PlotChoice::Scale::Log;
    {
        LabWindow teacher;
        SeriesForm& form = *teacher.form();
        // With the first two offered values ticked, p "150" becomes "99,199,150" in the loaded
        // form.
        for (int i = 0; i < form.offeredList()->count(); ++i)
            form.offeredList()->item(i)->setCheckState(i < 2 ? Qt::Checked : Qt::Unchecked);
        form.field("--p")->setText(QStringLiteral("150"));
        form.field("--h")->setText(QStringLiteral("1:9:2"));
        form.field("--runs")->setText(QStringLiteral("7"));
        tickProtocols(form, {"go-back-n", "selective-repeat"});
        teacher.setPlotChoice(LabWindow::RatePlot, chosen);
        // The setup is saved under a title; an empty string means success.
        QVERIFY(teacher.saveSetup(path, QStringLiteral("Урок 3")).isEmpty());
        // Changed after saving, the protocols come back from the file.
        tickProtocols(form, {"stop-and-wait"});
        QCOMPARE(form.optionText("--protocol"), QStringLiteral("stop-and-wait"));
        QVERIFY(teacher.loadSetup(path).isEmpty());
        QCOMPARE(form.optionText("--protocol"), QStringLiteral("go-back-n,selective-repeat"));
    }
    // The teacher window is gone by now, so the student's form and plots can take these values
    // only from the file.
    LabWindow student;
    QVERIFY(student.loadSetup(path).isEmpty());
    SeriesForm& form = *student.form();
    QCOMPARE(form.optionText("--p"), QStringLiteral("99,199,150"));
    QCOMPARE(form.optionText("--h"), QStringLiteral("1:9:2"));
    QCOMPARE(form.optionText("--runs"), QStringLiteral("7"));
    QCOMPARE(form.optionText("--protocol"), QStringLiteral("go-back-n,selective-repeat"));
    QVERIFY(form.isValid());
    QVERIFY(student.plotView(LabWindow::RatePlot)->choice() == chosen);
    // Only the rate plot was changed before saving; the throughput plot loads as its default.
    QVERIFY(student.plotView(LabWindow::ThroughputPlot)->choice() == PlotChoice::throughputPlot());

    // A bad or foreign file is refused with its reason, and nothing changes.
    QFile good(path);
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray json = good.readAll();
    // Copies the saved JSON and swaps one piece of text, giving a file that differs from the good
    // one in just that spot.
    const auto changed = [&](const char* from, const char* to) {
        QByteArray bytes = json;
        return bytes.replace(from, to);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "файл пуст"},
        {"too large", QByteArray(LabSetup::kMaxBytes + 1, ' '), "байт — это не настройка опыта"},
        {"not json", "k=5\n", "это не JSON"},
        {"a series csv", "k,p,h\n5,99,3\n", "это не JSON"},
        {"foreign json", "{\"format\": \"ulvamir-series\"}", "это не настройка опыта"},
        {"a later version", changed("\"format_version\": 1", "\"format_version\": 2"),
         "версия формата не 1"},
        {"a refused series", changed("\"runs\": \"7\"", "\"runs\": \"0\""),
         "серия неверна: Прогонов на точку: 0 — вне пределов 1..1000000"},
        {"a plot of no kind", changed("throughput:h", "speed:h"), "«speed:h» — не график"},
        {"a scale of no kind", changed("\"scale_y\": \"log\"", "\"scale_y\": \"big\""),
         "«scale_y» — не auto, linear или log"},
    };
    // runs is set to 5 first, so every refused load must leave 5 and the rate plot's choice
    // untouched.
    form.field("--runs")->setText(QStringLiteral("5"));
    for (const Case& c : cases) {
        const QString bad = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".json"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const QString reason = student.loadSetup(bad);
        QVERIFY2(reason.contains(bad) && reason.contains(QString::fromUtf8(c.reason)),
                 qPrintable(c.name + QStringLiteral(": ") + reason));
        QCOMPARE(form.optionText("--runs"), QStringLiteral("5"));
        QVERIFY(student.plotView(LabWindow::RatePlot)->choice() == chosen);
    }

    // A setup written before the protocols were kept runs the simulator's own protocol.
    QByteArray older = json;
    const QByteArray protocolLine = "\"protocol\": \"go-back-n,selective-repeat\",";
    // Checked first so the removal below really changes the file; otherwise the load would pass on
    // an unchanged setup.
    QVERIFY(older.contains(protocolLine));
    older.replace(protocolLine, "");
    const QString olderPath = dir_.filePath(QStringLiteral("older.json"));
    QFile olderFile(olderPath);
    QVERIFY(olderFile.open(QIODevice::WriteOnly));
    olderFile.write(older);
    olderFile.close();
    QVERIFY(student.loadSetup(olderPath).isEmpty());
    // With no protocol line the form gets "blocking", while runs still comes from the file as 7.
    QCOMPARE(form.optionText("--protocol"), QStringLiteral("blocking"));
    QCOMPARE(form.optionText("--runs"), QStringLiteral("7"));
    QVERIFY(form.isValid());
}

void LabSeriesTest::setupsAndTablesKeepTheBytesOfTheirNames() {
    // A name with a byte that is not UTF-8 beside the name it would become through text.
    const std::string folder = QFile::encodeName(dir_.path()).toStdString() + "/";
    const std::string setup = folder + "s\xff.json", lookAlike = folder + "s\xef\xbf\xbd.json";
    const std::string table = folder + "t\xfe.csv";
    {
        // The look-alike file holds "other", so a save or load that landed on it instead of the
        // real name would show up.
        std::ofstream other(lookAlike);
        other << "other\n";
    }
    LabWindow window;
    window.form()->field("--runs")->setText(QStringLiteral("9"));
    // Saving with runs 9, then setting 4 and loading back 9, shows the same byte-named file was
    // written and read.
    QCOMPARE(window.saveSetup(FilePath(setup), QStringLiteral("Урок")), QString());
    window.form()->field("--runs")->setText(QStringLiteral("4"));
    QCOMPARE(window.loadSetup(FilePath(setup)), QString());
    QCOMPARE(window.form()->optionText("--runs"), QStringLiteral("9"));
    std::ifstream kept(lookAlike);
    std::string text;
    std::getline(kept, text);
    QCOMPARE(text, std::string("other"));

    runSeries(window, QStringLiteral("499"), QStringLiteral("2"));
    // The table's name has a stray byte too; the series opened from it shows that byte escaped as
    // \xFE.
    QCOMPARE(window.saveCsv(FilePath(table)), QString());
    QCOMPARE(window.openCsv(FilePath(table)), QString());
    SeriesList& list = *window.seriesList();
    QCOMPARE(list.name(list.current()), QStringLiteral("t\\xFE"));
    // A missing one is named with its stray byte shown escaped.
    const QString refused = window.loadSetup(FilePath(folder + "u\xfd.json"));
    QVERIFY2(refused.contains(QStringLiteral("u\\xFD.json")), qPrintable(refused));
}

// The main installs the Russian catalogue, which is why the expected texts above are in Russian.
ULVAMIR_LAB_TEST_MAIN(LabSeriesTest)
#include "LabSeriesTest.moc"
