// A series through the lab window: the table and both plots against the runner's own
// results and the theory, the clipboard text, and a cancel that keeps the finished points.
#include <QtTest>

#include <set>

#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QToolTip>
#include <cmath>
#include <map>

#include "BlockingRun.h"
#include "ChartStyle.h"
#include "LabCommandLine.h"
#include "LabTestMain.h"
#include "LabWindow.h"
#include "PlotView.h"
#include "PointLecture.h"
#include "ResultsModel.h"
#include "SeriesChart.h"
#include "SeriesForm.h"
#include "SeriesList.h"
#include "SeriesRunner.h"
#include "Theory.h"

using ulvamir::BlockingRun;
using ulvamir::PointResult;
using ulvamir::SeriesPlan;
using ulvamir::SeriesRunner;
using ulvamir::Theory;

namespace {

void fill(SeriesForm& form, const QString& k, const QString& N, const QString& p, const QString& h,
          const QString& runs, const QString& seed, const QString& jobs) {
    for (int i = 0; i < form.offeredList()->count(); ++i)
        form.offeredList()->item(i)->setCheckState(Qt::Unchecked);
    form.field("--k")->setText(k);
    form.field("--N")->setText(N);
    form.field("--p")->setText(p);
    form.field("--h")->setText(h);
    form.field("--runs")->setText(runs);
    form.field("--seed")->setText(seed);
    form.field("--jobs")->setText(jobs);
}

// The chart's series of one role, by name.
template <typename Series> std::map<QString, Series*> seriesOf(QChart* chart, const char* role) {
    std::map<QString, Series*> found;
    for (QAbstractSeries* series : chart->series())
        if (series->property("role").toString() == QLatin1String(role))
            found[series->name()] = qobject_cast<Series*>(series);
    return found;
}

bool near(double a, double b) {
    return std::abs(a - b) <= 1e-12 * std::max(1.0, std::abs(b));
}

} // namespace

class LabRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tableAndPlotsShowTheRunnersResults();
    void aProtocolsOwnParameterHasAColumnAndCurvesOfItsOwn();
    void cancelKeepsTheFinishedPoints();
    void theTableFollowsTheRunningSeriesShownAgain();
    void longCurvesAreThinnedEvenly();

private:
    QTemporaryDir settings_;
};

void LabRunTest::initTestCase() {
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    QCoreApplication::setApplicationName(QStringLiteral("ulvamir-lab-test"));
}

void LabRunTest::aProtocolsOwnParameterHasAColumnAndCurvesOfItsOwn() {
    // The blocking protocol and windowed go-back-N at two windows: the table shows each
    // point's window (none for the blocking protocol) in a column of its own, the copy
    // carries it, and the plot keeps the windows' curves apart and names them.
    const char* const argv[] = {"ulvamir-lab", "--protocol", "blocking,windowed-go-back-n",
                                "--window",    "1,3",        "--p",
                                "99,999",      "--N",        "200",
                                "--runs",      "3"};
    LabCommandLine commandLine;
    QVERIFY2(commandLine.parse(static_cast<int>(std::size(argv)), argv),
             commandLine.error().c_str());
    LabWindow window(LabWindow::Memory::Untouched); // the next tests' form stays as it was
    window.show();
    window.form()->setFromOptions(commandLine.texts());
    QVERIFY(window.form()->isValid());
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    window.startButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);

    const ResultsModel& model = *window.model();
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(model.columnCount(), int(ResultsModel::ColumnCount) + 1);
    const int w = ResultsModel::ColumnCount;
    QCOMPARE(model.headerData(w, Qt::Horizontal).toString(), QStringLiteral("W"));
    QStringList windows;
    for (int row = 0; row < model.rowCount(); ++row)
        windows << model.data(model.index(row, w)).toString();
    QCOMPARE(windows, (QStringList{"", "", "1", "3", "1", "3"}));
    QCOMPARE(model.data(model.index(3, w), Qt::UserRole).toInt(), 3);
    const QStringList copied = model.tabSeparated().split(QLatin1Char('\n'));
    QVERIFY(copied.at(0).endsWith(QStringLiteral("\tW")));
    QVERIFY(copied.at(4).endsWith(QStringLiteral("\t3")));

    // Rate against p: the blocking protocol and each window a curve of its own.
    const auto measured = seriesOf<QScatterSeries>(window.chart(0), "measured");
    QCOMPARE(measured.size(), std::size_t(3));
    int named = 0;
    for (const auto& [name, series] : measured) {
        QCOMPARE(series->count(), 2);
        named += name.contains(QStringLiteral("W = 1")) + name.contains(QStringLiteral("W = 3"));
    }
    QCOMPARE(named, 2);

    // A row opens in the lecture window with its protocol, parameters, own parameters and
    // first seed; the lecture program is not beside this test, so the window says so.
    QCOMPARE(PointLecture::arguments(model.points()[3]),
             (QStringList{"--protocol", "windowed-go-back-n", "--k", "5", "--N", "200", "--h", "3",
                          "--p", "99", "--seed", "1", "--window", "3"}));
    QCOMPARE(PointLecture::arguments(model.points()[1]),
             (QStringList{"--protocol", "blocking", "--k", "5", "--N", "200", "--h", "3", "--p",
                          "999", "--seed", "1"}));
    // A point the lecture window would refuse (it exits at once) is refused here, naming the
    // value and the window's limit, before anything starts; the limits themselves open.
    const struct {
        std::int32_t N, h;
        const char* message;
    } limits[] = {
        {0, 3, "N = 0, а окно ulvamir-protocols показывает N от 1 до 10000000"},
        {10000001, 3, "N = 10000001, а окно ulvamir-protocols показывает N от 1 до 10000000"},
        {200, 10001, "h = 10001, а окно ulvamir-protocols показывает h от 1 до 10000"},
        {10000000, 10000, ""},
        {1, 1, ""},
    };
    for (const auto& c : limits) {
        PointResult point = model.points()[3];
        point.point.N = c.N;
        point.point.h = c.h;
        const QString refusal = PointLecture::refusal(point);
        if (*c.message == 0) {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        } else {
            QVERIFY2(refusal.contains(QString::fromUtf8(c.message)), qPrintable(refusal));
            QCOMPARE(PointLecture::open(point), refusal);
        }
    }
    if (PointLecture::program().isEmpty()) {
        const QString problem = window.openPointInLecture(3);
        QVERIFY2(problem.contains(QLatin1String(PointLecture::kProgram)), qPrintable(problem));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("status"))->text(), problem);
    }
}

void LabRunTest::tableAndPlotsShowTheRunnersResults() {
    LabWindow window;
    window.show();
    // p 150 has no figure; 99 and 9999 do. Two threads, compared with the runner on one.
    fill(*window.form(), "5", "700", "99,9999,150", "1,3", "6", "42", "2");
    QVERIFY(window.form()->isValid());
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    window.startButton()->click();
    QVERIFY(window.running());
    QVERIFY(!window.startButton()->isEnabled());
    QVERIFY(window.cancelButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!window.running());
    QVERIFY(window.startButton()->isEnabled());
    QVERIFY(window.progressBar()->text().contains(QStringLiteral("36")));

    SeriesPlan plan;
    plan.k = {5};
    plan.N = {700};
    plan.p = {99, 9999, 150};
    plan.h = {1, 3};
    plan.runs = 6;
    plan.seed = 42;
    const std::vector<PointResult> want = SeriesRunner::run(plan, 1);
    QCOMPARE(want.size(), std::size_t(6));

    // The table: every point, in point order, with the runner's numbers.
    const ResultsModel& model = *window.model();
    QCOMPARE(model.rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        const PointResult& got = model.points()[static_cast<std::size_t>(row)];
        const PointResult& w = want[static_cast<std::size_t>(row)];
        QCOMPARE(got.point, w.point);
        QCOMPARE(got.seed, w.seed);
        QCOMPARE(got.Nres, w.Nres);
        QCOMPARE(got.stepsMean, w.stepsMean);
        QCOMPARE(got.throughputMean, w.throughputMean);
        QVERIFY(got.perRun.empty()); // the window keeps the statistics, not every run
        const auto cell = [&](int column, int role) {
            return model.data(model.index(row, column), role);
        };
        QCOMPARE(cell(ResultsModel::K, Qt::UserRole).toInt(), w.point.k);
        QCOMPARE(cell(ResultsModel::P, Qt::UserRole).toInt(), w.point.p);
        QCOMPARE(cell(ResultsModel::H, Qt::UserRole).toInt(), w.point.h);
        QCOMPARE(cell(ResultsModel::N, Qt::UserRole).toInt(), w.point.N);
        QCOMPARE(cell(ResultsModel::Runs, Qt::UserRole).toLongLong(), 6);
        QCOMPARE(cell(ResultsModel::Nres, Qt::UserRole).toDouble(), w.Nres.mean);
        QCOMPARE(cell(ResultsModel::RequestRate, Qt::UserRole).toDouble(), w.Nres.mean / 700);
        QCOMPARE(cell(ResultsModel::Throughput, Qt::UserRole).toDouble(), w.throughputMean);
        const auto theory = BlockingRun::theory(5, w.point.p, w.point.h, 700);
        QCOMPARE(cell(ResultsModel::NresTheory, Qt::UserRole).toDouble(), theory.Nres);
        QCOMPARE(cell(ResultsModel::ThroughputTheory, Qt::UserRole).toDouble(), theory.throughput);
        QCOMPARE(cell(ResultsModel::Ratio, Qt::UserRole).toDouble(), w.Nres.mean / theory.Nres);
        QCOMPARE(
            cell(ResultsModel::Nres, Qt::DisplayRole).toString(),
            QStringLiteral("%1 ± %2")
                .arg(QString::number(w.Nres.mean, 'f', 2), QString::number(w.Nres.ci95, 'f', 2))
                .replace(QLatin1Char('.'), QLatin1Char(','))); // the window's decimal comma
    }
    QCOMPARE(model.data(model.index(0, ResultsModel::P)).toString(), QStringLiteral("99 (10⁻²)"));
    QCOMPARE(model.data(model.index(2, ResultsModel::P)).toString(), QStringLiteral("9999 (10⁻⁴)"));
    QCOMPARE(model.data(model.index(4, ResultsModel::P)).toString(), QStringLiteral("150"));

    // Sorting by the re-request rate, highest first: p 99 at h 1 leads.
    window.proxy()->sort(ResultsModel::RequestRate, Qt::DescendingOrder);
    double previous = INFINITY;
    for (int row = 0; row < 6; ++row) {
        const double rate =
            window.proxy()->index(row, ResultsModel::RequestRate).data(Qt::UserRole).toDouble();
        QVERIFY(rate <= previous);
        previous = rate;
    }
    QCOMPARE(window.proxy()->index(0, ResultsModel::P).data(Qt::UserRole).toInt(), 99);
    QCOMPARE(window.proxy()->index(0, ResultsModel::H).data(Qt::UserRole).toInt(), 1);

    // The clipboard: a header and one line per point in the order shown, tab-separated.
    const QString copied = window.copyTable();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    const QStringList lines = copied.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 7);
    const QStringList first = lines[1].split(QLatin1Char('\t'));
    QCOMPARE(first.size(), 14);
    QCOMPARE(first[13], QStringLiteral("Блокировка (Ульвамир)"));
    QCOMPARE(first[1], QStringLiteral("99"));
    QCOMPARE(first[2], QStringLiteral("10⁻²"));
    QCOMPARE(first[3], QStringLiteral("1"));
    // The decimal comma of the window, whatever the system's locale (here C).
    QCOMPARE(QLocale(QLocale::Russian).toDouble(first[6]), want[0].Nres.mean);
    QVERIFY2(!copied.contains(QLatin1Char('.')), qPrintable(first.join(' ')));

    // Plot 1: one measured series per h, at the error parameters' places, with a theory line
    // of the same colour at the formula's values and a bar of the 95% interval per point;
    // here on a linear rate axis.
    SeriesChart* rateChart = window.chart(LabWindow::RatePlot);
    PlotChoice linear = PlotChoice::ratePlot();
    linear.yScale = PlotChoice::Scale::Linear;
    window.setPlotChoice(LabWindow::RatePlot, linear);
    QVERIFY(rateChart->logX());
    QVERIFY(!rateChart->logY());
    const auto measured = seriesOf<QScatterSeries>(rateChart, "measured");
    const auto theory = seriesOf<QLineSeries>(rateChart, "theory");
    QCOMPARE(measured.size(), std::size_t(2));
    QCOMPARE(theory.size(), std::size_t(2));
    for (const int h : {1, 3}) {
        const QString name = QStringLiteral("h = %1").arg(h);
        QVERIFY2(measured.count(name), qPrintable(name));
        QScatterSeries* points = measured.at(name);
        QLineSeries* line = theory.at(name + QStringLiteral(", теория"));
        QCOMPARE(line->color(), points->color());
        // Along the axis: 9999, 150, 99.
        const std::vector<std::int32_t> order{9999, 150, 99};
        QCOMPARE(points->count(), 3);
        QCOMPARE(line->count(), 3);
        for (int i = 0; i < 3; ++i) {
            const std::int32_t p = order[static_cast<std::size_t>(i)];
            const auto w = std::find_if(want.begin(), want.end(), [&](const PointResult& r) {
                return r.point.p == p && r.point.h == h;
            });
            // Every p at the per-bit chance of its real character error chance.
            const double x = std::log10(Theory::hitChance(p) / 8);
            QVERIFY(near(points->at(i).x(), x));
            QVERIFY(near(points->at(i).y(), w->Nres.mean / 700));
            QVERIFY(near(line->at(i).x(), x));
            QVERIFY(near(line->at(i).y(), BlockingRun::theory(5, p, h, 700).Nres / 700));
        }
    }
    int bars = 0;
    for (QAbstractSeries* series : rateChart->series()) {
        if (series->property("role").toString() != QLatin1String("errorBar"))
            continue;
        ++bars;
        const QList<QPointF> bar = static_cast<QLineSeries*>(series)->points();
        QCOMPARE(bar.size(), 6);
        const double x = bar[2].x(), low = bar[2].y(), high = bar[3].y();
        const auto w = std::find_if(want.begin(), want.end(), [&](const PointResult& r) {
            return near(std::log10(PlotLayout::errorChance(r.point.p)), x) &&
                   near((low + high) / 2, r.Nres.mean / 700);
        });
        QVERIFY(w != want.end());
        QVERIFY(near(high - low, 2 * w->Nres.ci95 / 700));
    }
    const auto withInterval = std::count_if(want.begin(), want.end(),
                                            [](const PointResult& r) { return r.Nres.ci95 > 0; });
    QCOMPARE(bars, static_cast<int>(withInterval));
    QVERIFY(bars >= 4);

    // Hovering a measured point shows its exact values.
    QChartView* view = nullptr;
    for (QChartView* candidate : window.findChildren<QChartView*>())
        if (candidate->chart() == rateChart)
            view = candidate;
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScatterSeries* hovered = measured.at(QStringLiteral("h = 1"));
    const QPointF at = rateChart->mapToPosition(hovered->at(2), hovered); // p = 99
    QTest::mouseMove(view->viewport(), view->mapFromScene(rateChart->mapToScene(at)));
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(QStringLiteral("p = 99 (ошибка бита 10<sup>−2</sup>)")),
             qPrintable(QToolTip::text()));
    // Five significant digits, with the window's decimal comma.
    QVERIFY2(QToolTip::text().contains(QStringLiteral("Nres/N = ") +
                                       QString::number(want[0].Nres.mean / 700, 'g', 5)
                                           .replace(QLatin1Char('.'), QLatin1Char(','))),
             qPrintable(QToolTip::text()));

    // Plot 2: one measured series per p against h, and theory at every whole h from 1 to 3.
    const auto byP = seriesOf<QScatterSeries>(window.chart(LabWindow::ThroughputPlot), "measured");
    const auto theoryByP = seriesOf<QLineSeries>(window.chart(LabWindow::ThroughputPlot), "theory");
    QCOMPARE(byP.size(), std::size_t(3));
    QCOMPARE(theoryByP.size(), std::size_t(3));
    for (const auto& [name, points] : byP) {
        const int p = points->property("p").toInt();
        QCOMPARE(points->count(), 2);
        for (int i = 0; i < 2; ++i) {
            const int h = i == 0 ? 1 : 3;
            const auto w = std::find_if(want.begin(), want.end(), [&](const PointResult& r) {
                return r.point.p == p && r.point.h == h;
            });
            QCOMPARE(points->at(i), QPointF(h, w->throughputMean));
        }
        QLineSeries* line = theoryByP.at(name + QStringLiteral(", теория"));
        QCOMPARE(line->count(), 3);
        for (int h = 1; h <= 3; ++h)
            QCOMPARE(line->at(h - 1), QPointF(h, BlockingRun::theory(5, p, h, 700).throughput));
    }
    QVERIFY(byP.count(ChartStyle::withExponents(QStringLiteral("p = 9999 (10<sup>−4</sup>)"),
                                                ChartStyle::kLegendPoints)));
    QVERIFY(byP.count(QStringLiteral("p = 150")));
}

void LabRunTest::cancelKeepsTheFinishedPoints() {
    LabWindow window;
    window.show();
    // Forty points of about a quarter of a second each on one thread.
    fill(*window.form(), "5", "30000000", "99", "1:40", "1", "7", "1");
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    QVERIFY(window.start());
    QTRY_VERIFY_WITH_TIMEOUT(window.model()->rowCount() >= 1, 60000);
    window.cancelButton()->click();
    QVERIFY(!window.cancelButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(!window.running());
    QVERIFY(window.startButton()->isEnabled());

    // Some points, not all, and each as the runner gives it alone.
    const auto& points = window.model()->points();
    QVERIFY(!points.empty());
    QVERIFY2(points.size() < 40, qPrintable(QString::number(points.size())));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointResult& got = points[i];
        QCOMPARE(got.index, static_cast<std::int64_t>(i)); // runs go in point order on one thread
        SeriesPlan alone;
        alone.k = {5};
        alone.N = {30000000};
        alone.p = {99};
        alone.h = {got.point.h};
        alone.runs = 1;
        alone.seed = 7;
        const auto want = SeriesRunner::run(alone, 1);
        QVERIFY(!want.at(0).perRun.at(0).cancelled);
        // A run cut short by the cancel would have fewer steps than the run alone.
        QCOMPARE(got.Nres, want.at(0).Nres);
        QCOMPARE(got.stepsMean, want.at(0).stepsMean);
    }
    QCOMPARE(window.model()->rowCount(), static_cast<int>(points.size()));
    QCOMPARE(seriesOf<QScatterSeries>(window.chart(LabWindow::ThroughputPlot), "measured")
                 .begin()
                 ->second->count(),
             static_cast<int>(points.size()));

    // The window takes a new series after a cancel.
    fill(*window.form(), "5", "100", "99", "1", "2", "1", "1");
    QVERIFY(window.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QCOMPARE(window.model()->rowCount(), 1);
}

// A curve of more points than a plot shows keeps an even spread of them, its first and last
// included, and the title says the points were thinned; the table is not concerned.
// The running series stores its points once; the table shows another series meanwhile,
// untouched by the points coming in, and shows the running one again with every point.
void LabRunTest::theTableFollowsTheRunningSeriesShownAgain() {
    LabWindow window;
    window.show();
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    fill(*window.form(), "5", "300", "99", "1:3", "2", "1", "1");
    QVERIFY(window.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    SeriesList& list = *window.seriesList();
    const int earlier = list.current();

    // Forty points of a few hundredths of a second each on one thread.
    fill(*window.form(), "5", "3000000", "99", "1:40", "1", "7", "1");
    QVERIFY(window.start());
    const int running = list.current();
    QVERIFY(running != earlier);
    QTRY_VERIFY_WITH_TIMEOUT(window.model()->rowCount() >= 1, 60000);
    list.setCurrent(earlier);
    QCOMPARE(window.model()->rowCount(), 3);
    const std::size_t seen = list.points(running).size();
    QTRY_VERIFY_WITH_TIMEOUT(list.points(running).size() > seen || finished.count() == 2, 60000);
    QCOMPARE(window.model()->rowCount(), 3);
    QCOMPARE(window.model()->points()[2].point.h, 3);

    list.setCurrent(running);
    QCOMPARE(static_cast<std::size_t>(window.model()->rowCount()), list.points(running).size());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
    SeriesPlan plan;
    plan.k = {5};
    plan.N = {3000000};
    plan.p = {99};
    plan.h.clear();
    for (int h = 1; h <= 40; ++h)
        plan.h.push_back(h);
    plan.runs = 1;
    plan.seed = 7;
    const std::vector<PointResult> want = SeriesRunner::run(plan, 2);
    QCOMPARE(window.model()->rowCount(), 40);
    for (int row = 0; row < 40; ++row) {
        const PointResult& got = window.model()->points()[static_cast<std::size_t>(row)];
        QCOMPARE(got.index, static_cast<std::int64_t>(row));
        QCOMPARE(got.point, want[static_cast<std::size_t>(row)].point);
        QCOMPARE(got.Nres, want[static_cast<std::size_t>(row)].Nres);
        QCOMPARE(window.model()->data(window.model()->index(row, ResultsModel::H), Qt::UserRole),
                 QVariant(row + 1));
    }
}

void LabRunTest::longCurvesAreThinnedEvenly() {
    // A long curve with one dip and one spike, neither where an even spread of the points
    // would look: thinned, it keeps both, its ends, and no more than its share of points.
    const int count = 5000;
    const int dip = 2501, spike = 3777;
    std::vector<PointResult> points;
    for (int h = 1; h <= count; ++h) {
        const std::int32_t nres = h == dip ? 4000 : h == spike ? 0 : 10;
        PointResult r;
        r.index = h - 1;
        r.point = {5, 99, h, 1000};
        r.runs = 1;
        r.perRun = {ulvamir::RunCounts{nres, 1000, 1000 + std::int64_t{nres} * (h + 1), false}};
        r.summarize();
        points.push_back(r);
    }
    PlotChoice choice = PlotChoice::throughputPlot();
    choice.xScale = PlotChoice::Scale::Linear;
    choice.yScale = PlotChoice::Scale::Linear;
    SeriesChart chart(choice);
    chart.setPoints(points);
    const auto measured = seriesOf<QScatterSeries>(&chart, "measured");
    QCOMPARE(measured.size(), std::size_t(1));
    const QScatterSeries* curve = measured.begin()->second;
    QVERIFY(curve->count() <= static_cast<int>(ChartStyle::kMaxPoints));
    QVERIFY(curve->count() >= static_cast<int>(ChartStyle::kMaxPoints) / 2);
    QCOMPARE(curve->at(0).x(), 1.0);
    QCOMPARE(curve->at(curve->count() - 1).x(), double(count));
    std::set<double> xs;
    for (int i = 1; i < curve->count(); ++i)
        QVERIFY(curve->at(i).x() > curve->at(i - 1).x());
    for (int i = 0; i < curve->count(); ++i)
        xs.insert(curve->at(i).x());
    QVERIFY(xs.count(double(dip)));
    QVERIFY(xs.count(double(spike)));
    QVERIFY2(chart.title().contains(QStringLiteral("прорежены")), qPrintable(chart.title()));
}

ULVAMIR_LAB_TEST_MAIN(LabRunTest)
#include "LabRunTest.moc"
