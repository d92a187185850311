// The plots: any measure against any parameter, the scales and their limits, the marks of
// what a log axis cannot show, curves past ten colours, and tooltips that stay.
#include <QtTest>

#include <QCategoryAxis>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <cmath>
#include <set>

#include <sstream>

#include "BlockingRun.h"
#include "ChartExport.h"
#include "ChartStyle.h"
#include "FigureFormat.h"
#include "LabTestMain.h"
#include "Language.h"
#include "OutlineTextDevice.h"
#include "PlotChoice.h"
#include "PlotView.h"
#include "ProtocolRegistry.h"
#include "SeriesChart.h"
#include "SeriesCsv.h"
#include "SeriesOutput.h"
#include "Theory.h"

using ulvamir::PointResult;
using ulvamir::RunCounts;
using Measure = PlotChoice::Measure;
using Parameter = PlotChoice::Parameter;
using Scale = PlotChoice::Scale;

namespace {

// A point whose runs re-requested nres[i] times each; every episode costs h + 1 steps.
PointResult point(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N,
                  const std::vector<std::int32_t>& nres) {
    PointResult r;
    r.point = {k, p, h, N};
    r.runs = static_cast<std::int64_t>(nres.size());
    r.seed = 7;
    for (const std::int32_t n : nres)
        r.perRun.push_back(RunCounts{n, N, N + std::int64_t{n} * (h + 1), false});
    r.summarize();
    return r;
}

// The full grid k {5, 9} x p {99, 999} x h {1, 3} x N {300, 600}, counts made up from the
// parameters so that every point differs.
std::vector<PointResult> grid() {
    std::vector<PointResult> points;
    for (const int k : {5, 9})
        for (const int p : {99, 999})
            for (const int h : {1, 3})
                for (const int N : {300, 600}) {
                    const int base = N / (p == 99 ? 4 : 40) / h + k;
                    points.push_back(point(k, p, h, N, {base, base + 3, base + 7}));
                }
    return points;
}

std::vector<QAbstractSeries*> ofRole(const QChart& chart, const char* role) {
    std::vector<QAbstractSeries*> found;
    for (QAbstractSeries* series : chart.series())
        if (series->property("role").toString() == QLatin1String(role))
            found.push_back(series);
    return found;
}

double measureOf(const PointResult& r, Measure measure) {
    switch (measure) {
    case Measure::Rate:
        return r.Nres.mean / r.point.N;
    case Measure::Throughput:
        return r.throughputMean;
    case Measure::Steps:
        return r.stepsMean;
    }
    return NAN;
}

std::int32_t valueOf(const PointResult& r, Parameter parameter) {
    switch (parameter) {
    case Parameter::P:
        return r.point.p;
    case Parameter::H:
        return r.point.h;
    case Parameter::K:
        return r.point.k;
    case Parameter::N:
        return r.point.N;
    case Parameter::Protocol:
        break;
    }
    return -1;
}

bool near(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

QCategoryAxis* axis(const QChart& chart, Qt::Orientation orientation) {
    return qobject_cast<QCategoryAxis*>(chart.axes(orientation).value(0));
}

PlotChoice choice(Measure measure, Parameter x, Scale xScale = Scale::Auto,
                  Scale yScale = Scale::Auto) {
    PlotChoice c;
    c.measure = measure;
    c.x = x;
    c.xScale = xScale;
    c.yScale = yScale;
    return c;
}

} // namespace

class LabPlotTest : public QObject {
    Q_OBJECT

private slots:
    void namesOfTheChoice();
    void anyMeasureAgainstAnyParameter_data();
    void anyMeasureAgainstAnyParameter();
    void coloursFollowTheChosenGroup();
    void scalesFollowTheSpreadAndTheChoice_data();
    void scalesFollowTheSpreadAndTheChoice();
    void axesStopWhereTheMeasureStops();
    void whatALogAxisCannotShowIsMarkedAtItsEdge();
    void curvesPastTenColoursDifferInShapeAndStyle();
    void protocolsHaveALineStyleEach();
    void ratesAboveOneHaveRoomAndSayWhatTheyCount();
    void pAxisIsOneScaleOfTheRealErrorChance();
    void numbersUseOneNotation_data();
    void numbersUseOneNotation();
    void reopenedSeriesPromiseNoIntervalsTheyLack();
    void everyCurveKeepsItsOwnMarkerAndDashInGrey();
    void theNewestSeriesIsAlwaysDrawn();
    void theLegendIsNeverCutNorOverThePlot_data();
    void theLegendIsNeverCutNorOverThePlot();
    void axisTitlesAreWholeAtEverySize_data();
    void axisTitlesAreWholeAtEverySize();
    void aRequestedLayoutIsDrawnUnlessANewerOneSupersedesIt();
    void theControlsRedrawAtOnce();
    void tooltipStaysWhileThePointerRests();
};

void LabPlotTest::namesOfTheChoice() {
    for (const Measure measure : PlotChoice::kMeasures)
        for (const Parameter x : PlotChoice::kParameters) {
            const PlotChoice c = choice(measure, x);
            QCOMPARE(PlotChoice::fromPlotName(c.plotName()), std::optional<PlotChoice>(c));
        }
    QCOMPARE(PlotChoice::fromPlotName(QStringLiteral("throughput:h")),
             std::optional<PlotChoice>(PlotChoice::throughputPlot()));
    for (const char* bad :
         {"rate", "rate:", ":p", "speed:p", "rate:q", "rate:n", "Rate:p", "rate:p:h", " rate:p"})
        QVERIFY2(!PlotChoice::fromPlotName(QString::fromLatin1(bad)), bad);
    for (const Scale scale : PlotChoice::kScales)
        QCOMPARE(PlotChoice::scaleNamed(PlotChoice::name(scale)), std::optional<Scale>(scale));
    QVERIFY(!PlotChoice::scaleNamed(QStringLiteral("logarithmic")));
}

void LabPlotTest::anyMeasureAgainstAnyParameter_data() {
    QTest::addColumn<int>("measure");
    QTest::addColumn<int>("x");
    for (const Measure measure : PlotChoice::kMeasures)
        for (const Parameter x : PlotChoice::kParameters)
            QTest::addRow("%s", qPrintable(choice(measure, x).plotName()))
                << int(measure) << int(x);
}

// On linear scales every measured point sits at its parameter's value (p at its bit error
// chance) and its mean; one curve per combination of the other three parameters.
void LabPlotTest::anyMeasureAgainstAnyParameter() {
    QFETCH(int, measure);
    QFETCH(int, x);
    const auto m = static_cast<Measure>(measure);
    const auto parameter = static_cast<Parameter>(x);
    const std::vector<PointResult> points = grid();
    SeriesChart chart(choice(m, parameter, Scale::Linear, Scale::Linear));
    chart.setPoints(points);

    const auto measured = ofRole(chart, "measured");
    QCOMPARE(measured.size(), std::size_t(8));
    QCOMPARE(ofRole(chart, "theory").size(), std::size_t(8));
    QCOMPARE(ofRole(chart, "edge").size(), std::size_t(0));
    int seen = 0;
    for (QAbstractSeries* series : measured) {
        const auto* scatter = static_cast<QScatterSeries*>(series);
        QCOMPARE(scatter->count(), 2);
        for (const QPointF& at : scatter->points()) {
            // The point of this curve at this x.
            const auto found =
                std::find_if(points.begin(), points.end(), [&](const PointResult& r) {
                    for (const Parameter other : PlotChoice::kParameters)
                        if (other != parameter &&
                            series->property(PlotChoice::name(other).toLatin1().constData())
                                    .toInt() != valueOf(r, other))
                            return false;
                    const double want = parameter == Parameter::P
                                            ? PlotLayout::errorChance(r.point.p)
                                            : double(valueOf(r, parameter));
                    return near(at.x(), want);
                });
            QVERIFY2(found != points.end(), qPrintable(series->name()));
            QVERIFY(near(at.y(), measureOf(*found, m)));
            ++seen;
        }
    }
    QCOMPARE(seen, static_cast<int>(points.size()));
    QVERIFY(chart.title().startsWith(PlotChoice::title(m)));
    QVERIFY(axis(chart, Qt::Horizontal)
                ->titleText()
                .contains(parameter == Parameter::P ? QStringLiteral("ошибки бита")
                                                    : PlotChoice::title(parameter)));
}

void LabPlotTest::coloursFollowTheChosenGroup() {
    const std::vector<PointResult> points = grid();
    for (const Parameter group : {Parameter::K, Parameter::N, Parameter::P}) {
        PlotChoice c = choice(Measure::Throughput, Parameter::H);
        c.group = group;
        SeriesChart chart(c);
        chart.setPoints(points);
        std::map<int, std::set<QRgb>> coloursByValue;
        std::set<QRgb> all;
        for (QAbstractSeries* series : ofRole(chart, "measured")) {
            const QRgb colour = static_cast<QScatterSeries*>(series)->color().rgb();
            coloursByValue[series->property(qPrintable(PlotChoice::name(group))).toInt()].insert(
                colour);
            all.insert(colour);
        }
        QCOMPARE(coloursByValue.size(), std::size_t(2));
        for (const auto& [value, colours] : coloursByValue)
            QCOMPARE(colours.size(), std::size_t(1));
        QCOMPARE(all.size(), std::size_t(2));
    }
}

void LabPlotTest::scalesFollowTheSpreadAndTheChoice_data() {
    QTest::addColumn<QString>("plot");
    QTest::addColumn<QList<int>>("hs");
    QTest::addColumn<QList<int>>("ps");
    QTest::addColumn<int>("xScale");
    QTest::addColumn<int>("yScale");
    QTest::addColumn<bool>("logX");
    QTest::addColumn<bool>("logY");
    const QList<int> offered{99, 199, 499, 999, 1999, 4999, 9999, 19999};
    const int automatic = int(Scale::Auto), linear = int(Scale::Linear), log = int(Scale::Log);
    QTest::newRow("rates of the offered p span decades")
        << "rate:p" << QList<int>{3} << offered << automatic << automatic << true << true;
    QTest::newRow("forced linear")
        << "rate:p" << QList<int>{3} << offered << linear << linear << false << false;
    QTest::newRow("h within a decade")
        << "throughput:h" << QList<int>{1, 2, 5, 9} << QList<int>{999} << automatic << automatic
        << false << false;
    QTest::newRow("h over three decades")
        << "throughput:h" << QList<int>{1, 3, 10, 30, 100, 300, 1000} << QList<int>{999}
        << automatic << automatic << true << false;
    QTest::newRow("forced log") << "throughput:h" << QList<int>{1, 2, 5} << QList<int>{999} << log
                                << log << true << true;
    QTest::newRow("rates over decades of h, h forced linear")
        << "rate:h" << QList<int>{1, 100, 1000} << QList<int>{99} << linear << automatic << false
        << true;
}

void LabPlotTest::scalesFollowTheSpreadAndTheChoice() {
    QFETCH(QString, plot);
    QFETCH(QList<int>, hs);
    QFETCH(QList<int>, ps);
    QFETCH(int, xScale);
    QFETCH(int, yScale);
    QFETCH(bool, logX);
    QFETCH(bool, logY);
    std::vector<PointResult> points;
    for (const int p : ps)
        for (const int h : hs) {
            // About the theory's count, so the rates span what the formula gives.
            const double expected = ulvamir::BlockingRun::theory(5, p, h, 30000).Nres;
            const auto n = static_cast<std::int32_t>(std::lround(expected));
            points.push_back(point(5, p, h, 30000, {n, n + 1, std::max(0, n - 1)}));
        }
    PlotChoice c = *PlotChoice::fromPlotName(plot);
    c.xScale = static_cast<Scale>(xScale);
    c.yScale = static_cast<Scale>(yScale);
    SeriesChart chart(c);
    chart.setPoints(points);
    QCOMPARE(chart.logX(), logX);
    QCOMPARE(chart.logY(), logY);

    // Every point is drawn inside the axes' ranges, at log10 of its value on a log axis.
    const QCategoryAxis* x = axis(chart, Qt::Horizontal);
    const QCategoryAxis* y = axis(chart, Qt::Vertical);
    QVERIFY(x->titleText().contains(QStringLiteral("лог. шкала")) ==
            (logX && !plot.endsWith(":p")));
    QVERIFY(y->titleText().contains(QStringLiteral("лог. шкала")) == logY);
    int drawn = 0;
    for (QAbstractSeries* series : ofRole(chart, "measured"))
        for (const QPointF& at : static_cast<QScatterSeries*>(series)->points()) {
            QVERIFY(at.x() >= x->min() && at.x() <= x->max());
            QVERIFY(at.y() >= y->min() && at.y() <= y->max());
            const double h = logX ? std::pow(10.0, at.x()) : at.x();
            if (!plot.endsWith(QStringLiteral(":p")))
                QVERIFY2(hs.contains(static_cast<int>(std::lround(h))),
                         qPrintable(QString::number(h)));
            ++drawn;
        }
    QCOMPARE(drawn, static_cast<int>(points.size()));
}

// A rate and a throughput never pass 1, not even with the interval's top, on either scale.
void LabPlotTest::axesStopWhereTheMeasureStops() {
    // Ten blocks, nearly each one re-requested: a mean near 1 with a wide interval.
    const std::vector<PointResult> points{point(5, 99, 1, 10, {8, 10, 10}),
                                          point(5, 999, 1, 10, {1, 0, 2}),
                                          point(5, 9999, 1, 10, {0, 0, 1})};
    QVERIFY(points[0].Nres.mean / 10 + points[0].Nres.ci95 / 10 > 1);
    for (const Scale scale : {Scale::Linear, Scale::Log}) {
        SeriesChart chart(choice(Measure::Rate, Parameter::P, Scale::Auto, scale));
        chart.setPoints(points);
        const QCategoryAxis* y = axis(chart, Qt::Vertical);
        QCOMPARE(y->max(), scale == Scale::Log ? 0.0 : 1.0);
        for (QAbstractSeries* bar : ofRole(chart, "errorBar"))
            for (const QPointF& at : static_cast<QLineSeries*>(bar)->points())
                QVERIFY(at.y() <= y->max() && at.y() >= y->min());
    }
    // Throughput of 1 and below.
    std::vector<PointResult> fast{point(5, 99, 1, 1000, {0, 0, 0}),
                                  point(5, 99, 5, 1000, {3, 20, 1})};
    SeriesChart chart(choice(Measure::Throughput, Parameter::H));
    chart.setPoints(fast);
    QCOMPARE(axis(chart, Qt::Vertical)->max(), 1.0);
    // The throughput plot has its intervals too.
    QVERIFY(!ofRole(chart, "errorBar").empty());
}

// p = 40000 gives no errors at all, and p = 99999 and 49999 none in these runs: on log
// axes they are hollow marks at the edge, in the legend and explained in their tooltips;
// on linear axes they are ordinary points at 0.
void LabPlotTest::whatALogAxisCannotShowIsMarkedAtItsEdge() {
    const std::vector<PointResult> points{
        point(5, 99, 3, 3000, {900, 910, 905}), point(5, 999, 3, 3000, {110, 120, 118}),
        point(5, 9999, 3, 3000, {12, 9, 14}),   point(5, 49999, 3, 3000, {0, 0, 0}),
        point(5, 99999, 3, 3000, {0, 0, 0}),    point(5, 40000, 3, 3000, {0, 0, 0})};
    SeriesChart chart(PlotChoice::ratePlot());
    chart.setPoints(points);
    QVERIFY(chart.logX());
    QVERIFY(chart.logY());
    const auto measured = ofRole(chart, "measured");
    const auto edges = ofRole(chart, "edge");
    QCOMPARE(measured.size(), std::size_t(1));
    QCOMPARE(edges.size(), std::size_t(1));
    const auto* shown = static_cast<QScatterSeries*>(measured.front());
    QCOMPARE(shown->count(), 3);
    const auto* marks = static_cast<const QScatterSeries*>(edges.front());
    QCOMPARE(marks->count(), 3); // nothing dropped
    QCOMPARE(marks->color(), QColor(Qt::white));
    QCOMPARE(marks->pen().color(), shown->color());

    const QCategoryAxis* x = axis(chart, Qt::Horizontal);
    const QCategoryAxis* y = axis(chart, Qt::Vertical);
    double lowestY = INFINITY, leftmostX = INFINITY;
    for (const QPointF& at : shown->points()) {
        lowestY = std::min(lowestY, at.y());
        leftmostX = std::min(leftmostX, at.x());
    }
    int atLeftEdge = 0;
    for (const QPointF& at : marks->points()) {
        QVERIFY(at.y() > y->min() && at.y() < lowestY); // inside the plot, below every value
        QVERIFY(at.x() > x->min() && at.x() <= x->max());
        atLeftEdge += at.x() < leftmostX;
    }
    QCOMPARE(atLeftEdge, 3); // p = 40000, 49999 and 99999 give no error at all

    // The legend names the mark; each mark's tooltip says why it is at the edge.
    PlotView view(PlotChoice::ratePlot());
    view.resize(900, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const ulvamir::PointStore store(points);
    view.setSeries({ShownSeries{QString(), store.points(), nullptr}});
    const auto legend = [&] {
        QStringList labels;
        for (const SeriesChart::LegendEntry& entry : view.chart()->legendEntries())
            labels << entry.text;
        return labels;
    };
    QTRY_COMPARE(legend(),
                 (QStringList{QStringLiteral("h = 3"), QStringLiteral("на краю оси: 0")}));
    QTRY_VERIFY(view.chart()->layout()->isActivated()); // the plot laid out beside the legend
    // The edge mark's row shows the hollow mark.
    const SeriesChart::LegendEntry edgeRow = view.chart()->legendEntries().back();
    QCOMPARE(edgeRow.fill, QColor(Qt::white));
    QCOMPARE(edgeRow.line.style(), Qt::NoPen);
    QScatterSeries* viewMarks = nullptr;
    for (QAbstractSeries* series : ofRole(*view.chart(), "edge"))
        if (static_cast<QScatterSeries*>(series)->count())
            viewMarks = static_cast<QScatterSeries*>(series);
    QVERIFY(viewMarks);
    QStringList tips;
    for (int i = 0; i < viewMarks->count(); ++i) {
        const QPointF at = view.chart()->mapToPosition(viewMarks->at(i), viewMarks);
        QTest::mouseMove(view.chartView()->viewport(),
                         view.chartView()->mapFromScene(view.chart()->mapToScene(at)));
        QTRY_VERIFY(!view.chart()->hoveredTip().isEmpty());
        tips << view.chart()->hoveredTip();
        QTest::mouseMove(view.chartView()->viewport(), QPoint(5, 5));
        QTRY_VERIFY(view.chart()->hoveredTip().isEmpty());
    }
    // The marks of p values with no error at all lie on one another; each keeps its own tip.
    const QStringList markTips = viewMarks->property("tips").toStringList();
    QCOMPARE(markTips.size(), 3);
    QVERIFY(markTips.contains(tips.front()));
    tips = markTips;
    const QString allTips = tips.join(QLatin1Char('\n'));
    QVERIFY2(allTips.contains(QStringLiteral("p = 40000 не даёт ошибок")), qPrintable(allTips));
    // p = 49999 has a figure in the table, yet the generator never hits at it.
    QVERIFY2(
        allTips.contains(QStringLiteral("При p = 49999 генератор не даёт ни одной ошибки (q = 0), "
                                        "хотя таблица соответствия называет 2·10<sup>−5</sup>")),
        qPrintable(allTips));
    for (const QString& tip : tips)
        QVERIFY2(tip.contains(QStringLiteral("Нарисовано на краю оси")) &&
                     tip.contains(QStringLiteral("Nres/N = 0")),
                 qPrintable(tip));

    // Linear: the same points are plain points, p = 40000 at a chance of 0.
    SeriesChart linear(choice(Measure::Rate, Parameter::P, Scale::Linear, Scale::Linear));
    linear.setPoints(points);
    QVERIFY(ofRole(linear, "edge").empty());
    const auto* all = static_cast<QScatterSeries*>(ofRole(linear, "measured").front());
    QCOMPARE(all->count(), 6);
    QCOMPARE(all->at(0), QPointF(0, 0));
}

void LabPlotTest::curvesPastTenColoursDifferInShapeAndStyle() {
    std::vector<PointResult> points;
    for (int h = 1; h <= 14; ++h)
        for (const int p : {99, 999})
            points.push_back(point(5, p, h, 1000, {50 / h + p / 99, 60 / h}));
    SeriesChart chart(PlotChoice::ratePlot());
    chart.setPoints(points);
    std::set<std::pair<QRgb, int>> markers, lines;
    for (QAbstractSeries* series : ofRole(chart, "measured")) {
        const auto* scatter = static_cast<QScatterSeries*>(series);
        markers.insert({scatter->color().rgb(), int(scatter->markerShape())});
    }
    for (QAbstractSeries* series : ofRole(chart, "theory")) {
        const auto* line = static_cast<QLineSeries*>(series);
        lines.insert({line->pen().color().rgb(), int(line->pen().style())});
    }
    QCOMPARE(markers.size(), std::size_t(14));
    QCOMPARE(lines.size(), std::size_t(14));
}

// Protocols are one more dimension: one curve per protocol, each with its own line style and
// marker in the colour of its h, its name in the legend, and its own theory.
void LabPlotTest::protocolsHaveALineStyleEach() {
    const auto all = ulvamir::ProtocolRegistry::all();
    QVERIFY(all.size() >= 2);
    std::vector<PointResult> points;
    for (const ulvamir::Protocol* protocol : all)
        for (const int h : {1, 3})
            for (const int p : {99, 999}) {
                PointResult r = point(5, p, h, 1000, {40 / h, 50 / h});
                r.point.protocol = protocol;
                r.point.values = protocol->defaults(); // a protocol's own parameters, if any
                r.summarize();
                points.push_back(r);
            }
    SeriesChart chart(choice(Measure::Throughput, Parameter::P, Scale::Linear, Scale::Linear));
    chart.setPoints(points);
    const auto theory = ofRole(chart, "theory");
    QCOMPARE(theory.size(), all.size() * 2);
    std::map<int, std::set<int>> stylesByColour;
    std::map<int, std::set<QRgb>> coloursByProtocol;
    for (QAbstractSeries* series : theory) {
        const auto* line = static_cast<QLineSeries*>(series);
        const int protocol = series->property("protocol").toInt();
        const ulvamir::Protocol& which = *all[static_cast<std::size_t>(protocol)];
        // The protocol's name without its note in brackets.
        QVERIFY2(series->name().contains(
                     QString::fromUtf8(which.nameRu.data(), qsizetype(which.nameRu.size()))
                         .section(QStringLiteral(" ("), 0, 0)),
                 qPrintable(series->name()));
        stylesByColour[int(line->pen().color().rgb())].insert(int(line->pen().style()));
        coloursByProtocol[protocol].insert(line->pen().color().rgb());
        // The protocol's own theory, at p = 99 (the larger chance, so the right end).
        const int h = series->property("h").toInt();
        QVERIFY(near(line->points().last().y(), which.theory(5, 99, h, 1000).throughput));
    }
    for (const auto& [colour, styles] : stylesByColour)
        QCOMPARE(styles.size(), all.size());
    for (const auto& [protocol, colours] : coloursByProtocol)
        QCOMPARE(colours.size(), std::size_t(2)); // h = 1 and h = 3
    PlotChoice byProtocol = chart.choice();
    byProtocol.group = Parameter::Protocol;
    chart.setChoice(byProtocol);
    std::set<QRgb> colours;
    for (QAbstractSeries* series : ofRole(chart, "theory"))
        colours.insert(static_cast<QLineSeries*>(series)->pen().color().rgb());
    QCOMPARE(colours.size(), all.size());
    QVERIFY(!PlotChoice::fromPlotName(QStringLiteral("rate:protocol")));
    QCOMPARE(PlotChoice::parameterNamed(QStringLiteral("protocol")),
             std::optional<Parameter>(Parameter::Protocol));
}

// Classic protocols count retransmissions, any number per block: go-back-N at p = 199 makes
// about 2 and 5.4 of them per block at h = 3 and 10. The axis holds them and says what it
// counts; beside the simulator's protocol (re-requests, at most one per block) each curve says.
void LabPlotTest::ratesAboveOneHaveRoomAndSayWhatTheyCount() {
    const ulvamir::Protocol& goBackN = *ulvamir::ProtocolRegistry::find("go-back-n");
    std::vector<PointResult> points;
    for (const auto& [p, h, nres] : {std::tuple{199, 3, 199}, {199, 10, 544}, {999, 3, 30}}) {
        PointResult r = point(5, p, h, 100, {nres - 2, nres + 2});
        r.point.protocol = &goBackN;
        r.theory = goBackN.theory(5, p, h, 100);
        points.push_back(r);
    }
    QVERIFY(points[1].theory.Nres / 100 > 4);
    for (const Scale scale : {Scale::Linear, Scale::Log}) {
        SeriesChart chart(choice(Measure::Rate, Parameter::P, Scale::Auto, scale));
        chart.setPoints(points);
        const QCategoryAxis* y = axis(chart, Qt::Vertical);
        const auto at = [&](double value) {
            return scale == Scale::Log ? std::log10(value) : value;
        };
        QVERIFY2(y->max() >= at(5.46), qPrintable(QString::number(y->max())));
        double highest = -INFINITY;
        for (QAbstractSeries* series : ofRole(chart, "measured"))
            for (const QPointF& point : static_cast<QScatterSeries*>(series)->points())
                highest = std::max(highest, point.y());
        QVERIFY(near(highest, at(5.44)));
        double highestTheory = -INFINITY;
        for (QAbstractSeries* series : ofRole(chart, "theory"))
            for (const QPointF& point : static_cast<QLineSeries*>(series)->points())
                highestTheory = std::max(highestTheory, point.y());
        QVERIFY(near(highestTheory, at(points[1].theory.Nres / 100)));
        QVERIFY2(y->titleText().contains(QStringLiteral("Повторы на блок")),
                 qPrintable(y->titleText()));
    }
    // Beside the simulator's protocol: the axis names both meanings, the classic curves say
    // theirs, and the axis still holds every value.
    std::vector<PointResult> both = points;
    for (const int p : {199, 999}) {
        PointResult r = point(5, p, 3, 100, {40, 42});
        both.push_back(r);
    }
    SeriesChart chart(choice(Measure::Rate, Parameter::P, Scale::Auto, Scale::Linear));
    chart.setPoints(both);
    QVERIFY(axis(chart, Qt::Vertical)->max() >= 5.44);
    QVERIFY(axis(chart, Qt::Vertical)->titleText().contains(QStringLiteral("* — повторы")));
    QVERIFY(chart.caption().contains(QStringLiteral("* Nres классических протоколов — повторные "
                                                    "передачи")));
    for (QAbstractSeries* series : ofRole(chart, "measured")) {
        const bool classic = series->property("protocol").toInt() != 0;
        QCOMPARE(series->name().contains(QStringLiteral("Возврат на N*")), classic);
    }
}

// Every p sits at the per-bit chance its real character error chance gives, so p values that
// give fewer errors lie further left, whether offered or not; the offered ones keep their
// table figure as a label. Read left to right, the labels' p values only grow.
void LabPlotTest::pAxisIsOneScaleOfTheRealErrorChance() {
    std::vector<PointResult> points;
    for (const int p : {99, 999, 4999, 9999, 16386, 19999, 25000, 30000, 32774})
        points.push_back(point(5, p, 3, 30000, {std::max(1, 300000 / p), 300000 / p + 2}));
    for (const Scale scale : {Scale::Log, Scale::Linear}) {
        SeriesChart chart(choice(Measure::Rate, Parameter::P, scale, Scale::Linear));
        chart.setPoints(points);
        std::vector<std::pair<double, int>> placed; // x, p
        for (QAbstractSeries* series : ofRole(chart, "measured"))
            for (const QPointF& at : static_cast<QScatterSeries*>(series)->points()) {
                const auto found =
                    std::find_if(points.begin(), points.end(), [&](const PointResult& r) {
                        return near(at.y(), r.Nres.mean / r.point.N);
                    });
                QVERIFY(found != points.end());
                placed.push_back({at.x(), found->point.p});
            }
        QCOMPARE(placed.size(), points.size());
        for (const auto& [x1, p1] : placed)
            for (const auto& [x2, p2] : placed)
                if (ulvamir::Theory::hitChance(p1) < ulvamir::Theory::hitChance(p2))
                    QVERIFY2(x1 < x2, qPrintable(QStringLiteral("p %1 and %2").arg(p1).arg(p2)));
        QCategoryAxis* x = axis(chart, Qt::Horizontal);
        std::vector<std::pair<double, QString>> labels;
        for (const QString& label : x->categoriesLabels())
            labels.push_back({x->endValue(label), label});
        std::sort(labels.begin(), labels.end());
        static const QRegularExpression under(QStringLiteral("<br>(\\d+)$"));
        static const QRegularExpression span(QStringLiteral("</?span[^>]*>"));
        std::vector<int> order;
        for (const auto& [at, shown] : labels) {
            const QString label = QString(shown).remove(span);
            const auto match = under.match(label);
            QVERIFY2(match.hasMatch(), qPrintable(label));
            const int p = match.captured(1).toInt();
            if (const auto figure = ulvamir::Theory::bitErrorFigure(p))
                QVERIFY2(label.startsWith(PlotLayout::figureHtml(QString::fromStdString(*figure))),
                         qPrintable(label));
            order.push_back(p);
        }
        QVERIFY2(std::is_sorted(order.rbegin(), order.rend()),
                 qPrintable(x->categoriesLabels().join(' ')));
    }
}

void LabPlotTest::numbersUseOneNotation_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("html");
    QTest::newRow("ten thousand") << 1e4 << QStringLiteral("10<sup>4</sup>");
    QTest::newRow("twelve thousand") << 1.2e4 << QStringLiteral("1,2·10<sup>4</sup>");
    QTest::newRow("eighty thousand") << 8e4 << QStringLiteral("8·10<sup>4</sup>");
    QTest::newRow("rounds up to a power") << 9999.7 << QStringLiteral("10<sup>4</sup>");
    QTest::newRow("below ten thousand") << 9876.0 << QStringLiteral("9876");
    QTest::newRow("a half") << 0.5 << QStringLiteral("0,5");
    QTest::newRow("negative") << -2.5 << QStringLiteral("−2,5");
    QTest::newRow("small") << 2e-4 << QStringLiteral("2·10<sup>−4</sup>");
    QTest::newRow("a million") << 1e6 << QStringLiteral("10<sup>6</sup>");
}

// Labels of every size use one notation (superscript powers, the decimal comma); none
// reads "1e+04".
void LabPlotTest::numbersUseOneNotation() {
    QFETCH(double, value);
    QFETCH(QString, html);
    QCOMPARE(PlotLayout::numberHtml(value), html);
    // A steps axis from 10^4 to 9·10^4, linear and log.
    std::vector<PointResult> points;
    for (const int N : {9000, 20000, 45000, 80000})
        points.push_back(point(5, 999, 3, N, {N / 100, N / 90}));
    for (const Scale scale : {Scale::Linear, Scale::Log}) {
        SeriesChart chart(choice(Measure::Steps, Parameter::N, scale, scale));
        chart.setPoints(points);
        for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
            for (QString label : axis(chart, o)->categoriesLabels()) {
                label.remove(QRegularExpression(QStringLiteral("</?(span|sup)[^>]*>")));
                QVERIFY2(!label.contains(QLatin1Char('e')) && !label.contains(QLatin1Char('.')),
                         qPrintable(label));
            }
    }
}

// A series read back from csv has no intervals of throughput and steps: the plot draws none
// and its title, caption and tooltips promise none, while the rate's intervals (in the file)
// are drawn.
void LabPlotTest::reopenedSeriesPromiseNoIntervalsTheyLack() {
    std::string csv;
    ulvamir::SeriesOutput writer(ulvamir::SeriesOutput::Format::Csv, false, {},
                                 [&csv](std::string_view text) { csv += text; });
    for (const int h : {1, 3, 5})
        writer.add(point(5, 999, h, 1000, {30 / h, 40 / h, 50 / h}));
    writer.finish();
    // A file of an earlier version: without the half-widths of throughput and steps.
    std::istringstream lines(csv);
    std::string line, older;
    std::vector<bool> kept;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');)
            cells.push_back(cell);
        if (!line.empty() && line.back() == ',')
            cells.emplace_back(); // the last cell is empty (getline does not give it)
        if (kept.empty())
            for (const std::string& cell : cells)
                kept.push_back(cell != "throughput_ci95" && cell != "steps_ci95");
        std::string row;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (kept[i])
                row += (row.empty() ? "" : ",") + cells[i];
        older += row + '\n';
    }
    QVERIFY(older.size() < csv.size());
    std::istringstream in(older);
    const std::vector<PointResult> reopened = ulvamir::SeriesCsv::read(in);
    QCOMPARE(reopened.size(), std::size_t(3));

    for (const Measure measure : {Measure::Throughput, Measure::Steps}) {
        SeriesChart chart(choice(measure, Parameter::H, Scale::Linear, Scale::Linear));
        chart.setPoints(reopened);
        QVERIFY(ofRole(chart, "errorBar").empty());
        QVERIFY2(!chart.title().contains(QStringLiteral("ДИ")), qPrintable(chart.title()));
        QVERIFY2(!chart.caption().contains(QStringLiteral("интервал;")),
                 qPrintable(chart.caption()));
        const QStringList tips = ofRole(chart, "measured").front()->property("tips").toStringList();
        QCOMPARE(tips.size(), 3);
        for (const QString& tip : tips) {
            static const QRegularExpression zero(QStringLiteral("± 0(?![,\\d])"));
            QVERIFY2(!tip.contains(zero), qPrintable(tip));
            QVERIFY2(tip.contains(QStringLiteral("интервал не известен")), qPrintable(tip));
        }
        // The same points run in the window, or read from a file with the half-widths, have
        // intervals, and say so.
        SeriesChart run(choice(measure, Parameter::H, Scale::Linear, Scale::Linear));
        std::istringstream whole(csv);
        run.setPoints(ulvamir::SeriesCsv::read(whole));
        QVERIFY(!ofRole(run, "errorBar").empty());
        QVERIFY(run.title().contains(QStringLiteral("95% ДИ")));
    }
    SeriesChart rate(choice(Measure::Rate, Parameter::H, Scale::Linear, Scale::Linear));
    rate.setPoints(reopened);
    QVERIFY(!ofRole(rate, "errorBar").empty());
    QVERIFY(rate.title().contains(QStringLiteral("95% ДИ")));
}

// Printed in black and white, colour is lost: 15 curves keep a different marker and dash
// each, and the first colours differ in grey too.
void LabPlotTest::everyCurveKeepsItsOwnMarkerAndDashInGrey() {
    std::vector<PointResult> points;
    for (int h = 1; h <= 15; ++h)
        for (const int p : {99, 999})
            points.push_back(point(5, p, h, 1000, {50 / h + p / 99, 60 / h}));
    SeriesChart chart(PlotChoice::ratePlot());
    chart.setPoints(points);
    std::set<std::pair<int, int>> looks; // marker shape, dash of the curve's theory
    std::map<int, int> dashOf;           // by h
    for (QAbstractSeries* series : ofRole(chart, "theory"))
        dashOf[series->property("h").toInt()] =
            int(static_cast<QLineSeries*>(series)->pen().style());
    for (QAbstractSeries* series : ofRole(chart, "measured"))
        looks.insert({int(static_cast<QScatterSeries*>(series)->markerShape()),
                      dashOf.at(series->property("h").toInt())});
    QCOMPARE(looks.size(), std::size_t(15));
    // The legend shows each curve as it is drawn: its theory line's dash and colour, its
    // marker's shape and colour, by its name.
    std::map<QString, const QLineSeries*> theoryByName;
    for (QAbstractSeries* series : ofRole(chart, "theory"))
        theoryByName[series->name()] = static_cast<QLineSeries*>(series);
    const std::vector<SeriesChart::LegendEntry> legend = chart.legendEntries();
    QCOMPARE(legend.size(), std::size_t(15));
    for (QAbstractSeries* series : ofRole(chart, "measured")) {
        const auto* scatter = static_cast<QScatterSeries*>(series);
        const auto entry =
            std::find_if(legend.begin(), legend.end(), [&](const SeriesChart::LegendEntry& e) {
                return e.text == scatter->name();
            });
        QVERIFY2(entry != legend.end(), qPrintable(scatter->name()));
        const QLineSeries* line = theoryByName.at(scatter->name() + QStringLiteral(", теория"));
        QCOMPARE(entry->line.style(), line->pen().style());
        QCOMPARE(entry->line.color(), line->pen().color());
        QCOMPARE(entry->marker, int(scatter->markerShape()));
        QCOMPARE(entry->fill, scatter->color());
    }
    // Drawn again (a growing series), Qt Charts' own legend, which only keeps the legend's
    // room, still shows none of its markers.
    chart.setPoints(points);
    QCOMPARE(chart.legendEntries().size(), std::size_t(15));
    for (const QLegendMarker* marker : chart.legend()->markers())
        QVERIFY(!marker->isVisible());
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            QVERIFY2(std::abs(qGray(ChartStyle::colour(a).rgb()) -
                              qGray(ChartStyle::colour(b).rgb())) >= 12,
                     qPrintable(QStringLiteral("colours %1 and %2").arg(a).arg(b)));
}

void LabPlotTest::theLegendIsNeverCutNorOverThePlot_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("seriesCount");
    for (const char* size : {"a4", "a5", "window"})
        for (const bool inside : {false, true})
            for (const int seriesCount : {1, 5})
                QTest::addRow("%s, %s, %d series", size, inside ? "inside" : "outside", seriesCount)
                    << QString::fromLatin1(size) << inside << seriesCount;
}

// At every figure size and either place, a legend of few or of the most curves, with long
// names, stays whole within the chart, off the plot (outside) or in the plot's corner
// (inside), its rows apart, its text 8 pt or more; every curve drawn is named or counted.
void LabPlotTest::theLegendIsNeverCutNorOverThePlot() {
    QFETCH(QString, size);
    QFETCH(bool, inside);
    QFETCH(int, seriesCount);
    std::vector<std::unique_ptr<ulvamir::PointStore>> stores;
    std::vector<ShownSeries> series;
    for (int s = 0; s < seriesCount; ++s) {
        std::vector<PointResult> points;
        for (int h = 1; h <= 5; ++h)
            for (const int p : {99, 999, 9999})
                points.push_back(point(5, p, h + s, 1000, {50 / h + p / 99 + s, 60 / h}));
        stores.push_back(std::make_unique<ulvamir::PointStore>(points));
        series.push_back({QStringLiteral("серия %1 с длинным названием опыта").arg(s + 1),
                          stores.back()->points(), nullptr});
    }
    FigureFormat format = size == QLatin1String("a5") ? FigureFormat::a5() : FigureFormat::a4();
    format.legend = inside ? FigureFormat::Legend::Inside : FigureFormat::Legend::Outside;
    const auto chart = ChartExport::chartOf(PlotChoice::ratePlot(), series, format);
    const double perMm = OutlineTextDevice::layoutDpi() / 25.4;
    const QSizeF at = size == QLatin1String("window")
                          ? QSizeF(900, 560)
                          : QSizeF(format.widthMm * perMm, format.heightMm * perMm);
    chart->layOut(at);
    const QRectF whole(QPointF(0, 0), at), plot = chart->plotArea(),
                                           legendBox = chart->legendRect();
    QVERIFY(!legendBox.isEmpty());
    QVERIFY2(whole.contains(legendBox), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(legendBox.x())
                                                       .arg(legendBox.y())
                                                       .arg(legendBox.width())
                                                       .arg(legendBox.height())));
    if (inside)
        QVERIFY(plot.contains(legendBox));
    else
        QVERIFY(!plot.intersects(legendBox));
    QVERIFY(plot.width() > at.width() * 0.4); // the legend leaves the plot its room
    QVERIFY(chart->legendPoints() >= 8);
    const std::vector<SeriesChart::LegendEntry> legend = chart->legendEntries();
    std::size_t named = 0, more = 0;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const SeriesChart::LegendEntry& entry = legend[i];
        QVERIFY2(legendBox.contains(entry.box), qPrintable(entry.text));
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(!legend[j].box.intersects(entry.box.adjusted(0, 1, 0, -1)),
                     qPrintable(legend[j].text + QStringLiteral(" / ") + entry.text));
        if (entry.text.startsWith(QStringLiteral("… и ещё ")))
            more += entry.text.mid(8).toULongLong();
        else
            ++named;
    }
    const std::size_t drawn = chart->plotLayout().curves().size();
    QCOMPARE(named + more, drawn);
    QCOMPARE(drawn, std::min<std::size_t>(5 * seriesCount, PlotLayout::kMaxCurves));
    if (seriesCount == 1)
        QCOMPARE(more, std::size_t(0)); // a few curves are all named
}

void LabPlotTest::axisTitlesAreWholeAtEverySize_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("plot");
    QTest::addColumn<bool>("logY");
    for (const char* size : {"a4", "a5", "window"})
        for (const bool english : {false, true})
            for (const char* plot : {"rate:p", "steps:h", "throughput:N"})
                for (const bool logY : {false, true})
                    QTest::addRow("%s, %s, %s, y %s", size, english ? "en" : "ru", plot,
                                  logY ? "log" : "linear")
                        << QString::fromLatin1(size) << english << QString::fromLatin1(plot)
                        << logY;
}

// At every figure size, in either language, each axis' title is drawn whole (Qt Charts
// draws a title longer than its axis cut, ending in "..."), at 8 pt or more.
void LabPlotTest::axisTitlesAreWholeAtEverySize() {
    QFETCH(QString, size);
    QFETCH(bool, english);
    QFETCH(QString, plot);
    QFETCH(bool, logY);
    const EnglishLab translator(english);
    QVERIFY(!english || translator.installed());
    std::vector<PointResult> points;
    for (const int h : {1, 3, 7})
        for (const int p : {99, 999, 9999})
            for (const int N : {100, 3000})
                points.push_back(point(5, p, h, N, {50 / h + p / 99 + N / 100, 60 / h}));
    const ulvamir::PointStore store(points);
    PlotChoice choice = *PlotChoice::fromPlotName(plot);
    choice.yScale = logY ? Scale::Log : Scale::Linear;
    const FigureFormat format =
        size == QLatin1String("a5") ? FigureFormat::a5() : FigureFormat::a4();
    const auto chart = ChartExport::chartOf(
        choice, {ShownSeries{QStringLiteral("серия"), store.points(), nullptr}}, format);
    // A figure is laid out as it is exported: its caption below the chart.
    if (size == QLatin1String("window"))
        chart->layOut(QSizeF(900, 560));
    else
        QVERIFY(!ChartExport::png(chart.get(), format).isEmpty());
    QStringList drawn;
    std::function<void(const QGraphicsItem*)> collect = [&](const QGraphicsItem* item) {
        for (const QGraphicsItem* child : item->childItems()) {
            if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(child);
                text && text->isVisible())
                drawn << text->toPlainText();
            collect(child);
        }
    };
    collect(chart.get());
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const QAbstractAxis* axis = chart->axes(orientation).value(0);
        QVERIFY(axis);
        QVERIFY2(drawn.contains(axis->titleText()),
                 qPrintable(axis->titleText() + QStringLiteral(" drawn among: ") +
                            drawn.join(QStringLiteral(" | "))));
        QVERIFY(axis->titleFont().pointSizeF() >= ChartStyle::kLeastPoints);
    }
    QCOMPARE(chart->logY(), logY);
}

// Past the cap on curves, those of the newest series are drawn, and the note on the title
// is whole.
void LabPlotTest::theNewestSeriesIsAlwaysDrawn() {
    std::vector<PointResult> older, newer;
    for (int h = 1; h <= 24; ++h)
        for (const int p : {99, 999})
            older.push_back(point(5, p, h, 1000, {50 / h + 3, 60 / h}));
    for (const int h : {7, 30})
        for (const int p : {99, 999})
            newer.push_back(point(5, p, h, 1000, {70 / h + 3, 80 / h}));
    const ulvamir::PointStore a(older), b(newer);
    SeriesChart chart(PlotChoice::ratePlot());
    chart.setSeries({ShownSeries{QStringLiteral("старая"), a.points(), nullptr},
                     ShownSeries{QStringLiteral("новая"), b.points(), nullptr}});
    std::set<int> newest;
    for (QAbstractSeries* series : ofRole(chart, "measured"))
        if (series->property("series").toInt() == 1)
            newest.insert(series->property("h").toInt());
    QCOMPARE(newest, (std::set<int>{7, 30}));
    QCOMPARE(ofRole(chart, "measured").size(), ChartStyle::kMaxCurves);
    QVERIFY2(chart.title().contains(QStringLiteral("(показаны 20 из 26 кривых)")),
             qPrintable(chart.title()));
}

// A layout requested for another thread is drawn when it is made, and drawn() says so; a
// newer request, or a change made at once, supersedes one not yet drawn.
void LabPlotTest::aRequestedLayoutIsDrawnUnlessANewerOneSupersedesIt() {
    auto few = std::make_shared<const ulvamir::PointStore>(
        std::vector<PointResult>{point(5, 99, 3, 1000, {40, 41}), point(5, 999, 3, 1000, {4, 5})});
    auto more = std::make_shared<const ulvamir::PointStore>(grid());
    const auto measuredPoints = [](SeriesChart& chart) {
        int count = 0;
        for (QAbstractSeries* series : ofRole(chart, "measured"))
            count += static_cast<QScatterSeries*>(series)->count();
        return count;
    };
    SeriesChart chart(PlotChoice::ratePlot());
    QSignalSpy drawn(&chart, &SeriesChart::drawn);
    chart.requestSeries({ShownSeries{QString(), few->points(), few}});
    QVERIFY(chart.layoutPending());
    chart.requestSeries({ShownSeries{QString(), more->points(), more}});
    QVERIFY(drawn.wait(10000));
    QVERIFY(!chart.layoutPending());
    QCOMPARE(measuredPoints(chart), static_cast<int>(more->size()));

    // A choice set at once while a request is out: drawn at once from the requested points,
    // and the request is given up.
    drawn.clear();
    chart.requestSeries({ShownSeries{QString(), few->points(), few}});
    PlotChoice steps = PlotChoice::ratePlot();
    steps.measure = PlotChoice::Measure::Steps;
    chart.setChoice(steps);
    QVERIFY(!chart.layoutPending());
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(measuredPoints(chart), 2);
    QVERIFY(chart.title().startsWith(PlotChoice::title(PlotChoice::Measure::Steps)));
}

// Each control redraws the plot at once, and a choice set from outside shows in them.
void LabPlotTest::theControlsRedrawAtOnce() {
    const std::vector<PointResult> points = grid();
    PlotView view(PlotChoice::ratePlot());
    const ulvamir::PointStore store(points);
    view.setSeries({ShownSeries{QString(), store.points(), nullptr}});
    QSignalSpy changed(&view, &PlotView::choiceChanged);
    view.measureBox()->setCurrentIndex(view.measureBox()->findData(QStringLiteral("steps")));
    view.xBox()->setCurrentIndex(view.xBox()->findData(QStringLiteral("N")));
    view.yScaleBox()->setCurrentIndex(view.yScaleBox()->findData(QStringLiteral("log")));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(view.choice(), choice(Measure::Steps, Parameter::N, Scale::Auto, Scale::Log));
    QVERIFY(view.chart()->logY());
    QVERIFY(view.chart()->title().startsWith(PlotChoice::title(Measure::Steps)));
    QCOMPARE(ofRole(*view.chart(), "measured").size(), std::size_t(8));
    QCOMPARE(view.tabTitle(), QStringLiteral("Число шагов в зависимости от N"));

    view.setChoice(PlotChoice::throughputPlot());
    QCOMPARE(view.measureBox()->currentData().toString(), QStringLiteral("throughput"));
    QCOMPARE(view.xBox()->currentData().toString(), QStringLiteral("h"));
    QCOMPARE(view.yScaleBox()->currentData().toString(), QStringLiteral("auto"));
    QCOMPARE(changed.count(), 4);
}

// The view asks for a tooltip of its own when the pointer has rested (the ToolTip event);
// the point's tooltip must outlast it.
void LabPlotTest::tooltipStaysWhileThePointerRests() {
    const std::vector<PointResult> points = grid();
    PlotView view(PlotChoice::throughputPlot());
    view.resize(900, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const ulvamir::PointStore store(points);
    view.setSeries({ShownSeries{QString(), store.points(), nullptr}});
    QTest::qWait(100); // the chart lays itself out again
    // The last curve's, which no other curve's marker covers.
    auto* series = static_cast<QScatterSeries*>(ofRole(*view.chart(), "measured").back());
    QWidget* viewport = view.chartView()->viewport();
    const QPoint at = view.chartView()->mapFromScene(
        view.chart()->mapToScene(view.chart()->mapToPosition(series->at(0), series)));
    QTest::mouseMove(viewport, at);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString text = QToolTip::text();
    QVERIFY2(text.contains(QStringLiteral("η = N/шаги")), qPrintable(text));

    QHelpEvent rested(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &rested);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
    QTest::qWait(1500);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);

    // Leaving the point hides it.
    QTest::mouseMove(viewport, QPoint(3, 3));
    QTRY_VERIFY(!QToolTip::isVisible());
}

ULVAMIR_LAB_TEST_MAIN(LabPlotTest)
#include "LabPlotTest.moc"
