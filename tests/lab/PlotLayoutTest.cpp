// The plot layout without Qt Charts: curves, thinning, axes, ticks and edge marks as data.
#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "PlotLayout.h"
#include "ProtocolRegistry.h"

namespace {

using ulvamir::PointResult;
using ulvamir::PointStore;
using ulvamir::Protocol;
using ulvamir::ProtocolRegistry;
using Measure = PlotChoice::Measure;
using Parameter = PlotChoice::Parameter;
using Scale = PlotChoice::Scale;

const Protocol& protocol(const char* id) {
    return *ProtocolRegistry::find(id);
}

// A point measured exactly at its theory, with a given interval (half-width of Nres), unless
// a mean is given.
PointResult pointAt(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N,
                    const Protocol& protocol = ProtocolRegistry::standard(),
                    std::int32_t window = 0) {
    PointResult r;
    r.point.k = k;
    r.point.p = p;
    r.point.h = h;
    r.point.N = N;
    r.point.protocol = &protocol;
    r.point.values = protocol.defaults();
    if (window > 0)
        if (std::int32_t* own = r.point.value(protocol.parameters.front()))
            *own = window;
    r.runs = 10;
    r.seed = 1;
    r.theory = r.point.theory();
    r.Nres.mean = r.theory.Nres;
    r.Nres.ci95 = 0.05 * r.theory.Nres;
    r.throughputMean = r.theory.throughput;
    r.throughputCi95 = 0.01;
    r.stepsMean = r.theory.steps;
    r.stepsCi95 = 1;
    return r;
}

// A layout of one or more series held in stores of their own.
struct Plot {
    std::vector<std::shared_ptr<const PointStore>> stores;
    std::vector<ShownSeries> series;
    void add(std::vector<PointResult> points, const char* name = "") {
        auto store = std::make_shared<const PointStore>(std::move(points));
        series.push_back(ShownSeries{QString::fromUtf8(name), store->points(), store});
        stores.push_back(store);
    }
    PlotLayout layout(const PlotChoice& choice, double across = 8) const {
        return PlotLayout(choice, series, across);
    }
};

PlotChoice choiceOf(Measure measure, Parameter x, Scale xScale = Scale::Auto,
                    Scale yScale = Scale::Auto) {
    PlotChoice choice;
    choice.measure = measure;
    choice.x = x;
    choice.xScale = xScale;
    choice.yScale = yScale;
    return choice;
}

std::size_t marksOf(const PlotLayout::Curve& curve) {
    return curve.measured.size() + curve.edge.size();
}

TEST(PlotLayoutTest, PointsAreGroupedIntoOneCurvePerSeriesAndOtherParameters) {
    // Against p: one curve per h and per k; every point lands on exactly one curve, in x order,
    // and the curve's key holds the values that set it apart.
    std::vector<PointResult> points;
    for (const std::int32_t k : {5, 20})
        for (const std::int32_t p : {99, 999, 9999})
            for (const std::int32_t h : {1, 3, 10})
                points.push_back(pointAt(k, p, h, 300));
    Plot plot;
    plot.add(points);
    const PlotLayout layout = plot.layout(choiceOf(Measure::Rate, Parameter::P));
    ASSERT_EQ(layout.curveCount(), 6u);
    ASSERT_EQ(layout.curves().size(), 6u);
    EXPECT_EQ(layout.pointCount(), points.size());
    std::set<std::pair<std::int32_t, std::int32_t>> keys;
    for (const PlotLayout::Curve& curve : layout.curves()) {
        EXPECT_EQ(marksOf(curve), 3u);
        const std::int32_t k = curve.key[static_cast<std::size_t>(Parameter::K)];
        const std::int32_t h = curve.key[static_cast<std::size_t>(Parameter::H)];
        keys.insert({k, h});
        for (const PlotLayout::Mark& mark : curve.measured) {
            EXPECT_EQ(mark.point->point.k, k);
            EXPECT_EQ(mark.point->point.h, h);
        }
        EXPECT_TRUE(std::is_sorted(
            curve.measured.begin(), curve.measured.end(),
            [](const PlotLayout::Mark& a, const PlotLayout::Mark& b) { return a.x < b.x; }));
        // Both k and h vary, so the name says both.
        EXPECT_TRUE(curve.name.contains(QStringLiteral("k = %1").arg(k)))
            << curve.name.toStdString();
        EXPECT_TRUE(curve.name.contains(QStringLiteral("h = %1").arg(h)))
            << curve.name.toStdString();
    }
    EXPECT_EQ(keys.size(), 6u);
    // The colours follow the first parameter that varies (h), the styles keep curves of one
    // colour apart.
    std::set<std::pair<int, int>> looks;
    for (const PlotLayout::Curve& curve : layout.curves())
        looks.insert({curve.colour, curve.style});
    EXPECT_EQ(looks.size(), 6u);
    // What every point shares goes to the caption, the parameters that vary do not.
    std::vector<Parameter> fixed;
    for (const auto& [parameter, text] : layout.fixed())
        fixed.push_back(parameter);
    EXPECT_EQ(fixed, (std::vector<Parameter>{Parameter::Protocol, Parameter::N}));
    EXPECT_EQ(layout.runs(), std::vector<std::int64_t>{10});
    EXPECT_EQ(layout.seeds(), std::vector<std::uint32_t>{1});
}

TEST(PlotLayoutTest, AProtocolsOwnParameterKeepsItsCurvesApartAndCanBeTheXAxis) {
    // Points of the windowed protocol that differ only in their window are not one curve;
    // against the window, each p is a curve, and the blocking protocol's points, which have
    // no window, have no place on that axis.
    const Protocol& windowed = protocol("windowed-go-back-n");
    const auto window = std::find_if(
        PlotChoice::groups().begin(), PlotChoice::groups().end(), [](Parameter parameter) {
            return PlotChoice::name(parameter) == QStringLiteral("window");
        });
    ASSERT_NE(window, PlotChoice::groups().end());
    std::vector<PointResult> points;
    for (const std::int32_t p : {99, 999, 9999})
        for (const std::int32_t w : {1, 2, 4})
            points.push_back(pointAt(5, p, 3, 300, windowed, w));
    points.push_back(pointAt(5, 99, 3, 300));
    Plot plot;
    plot.add(points);

    const PlotLayout againstP = plot.layout(choiceOf(Measure::Throughput, Parameter::P));
    EXPECT_EQ(againstP.curveCount(), 4u); // three windows and the blocking protocol
    std::set<QString> names;
    for (const PlotLayout::Curve& curve : againstP.curves())
        names.insert(curve.name);
    EXPECT_EQ(names.size(), 4u);
    for (const std::int32_t w : {1, 2, 4})
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [&](const QString& name) {
                                    return name.contains(QStringLiteral("W = %1").arg(w));
                                }),
                  1);

    EXPECT_EQ(PlotChoice::fromPlotName(QStringLiteral("rate:window"))->x, *window);
    const PlotLayout againstW = plot.layout(choiceOf(Measure::Throughput, *window));
    EXPECT_EQ(againstW.pointCount(), 9u);
    ASSERT_EQ(againstW.curveCount(), 3u);
    for (const PlotLayout::Curve& curve : againstW.curves()) {
        EXPECT_EQ(marksOf(curve), 3u);
        // Theory at every whole window between the ends.
        EXPECT_EQ(curve.theory.size(), 4u);
        EXPECT_EQ(curve.theory.front().x, 1);
        EXPECT_EQ(curve.theory.back().x, 4);
    }
}

TEST(PlotLayoutTest, ThinningKeepsEachColumnsLowestAndHighestPoint) {
    // A curve of far more points than are drawn, flat but for one spike and one dip: both
    // survive the thinning, as do both ends of the flat curve, no more than kMaxPoints are
    // drawn, and the layout says it thinned.
    std::vector<PointResult> points;
    const std::int32_t count = 5000;
    for (std::int32_t N = 1; N <= count; ++N) {
        PointResult r = pointAt(5, 99, 3, N);
        r.throughputMean = 0.5;
        points.push_back(r);
    }
    points[1234].throughputMean = 0.9;
    points[3210].throughputMean = 0.1;
    Plot plot;
    plot.add(points);
    const PlotLayout layout =
        plot.layout(choiceOf(Measure::Throughput, Parameter::N, Scale::Linear, Scale::Linear));
    ASSERT_EQ(layout.curves().size(), 1u);
    const PlotLayout::Curve& curve = layout.curves().front();
    EXPECT_TRUE(layout.thinned());
    EXPECT_LE(marksOf(curve), PlotLayout::kMaxPoints);
    // No holes: neighbours drawn are at most two columns apart.
    const double column = (layout.x().hi - layout.x().lo) / (PlotLayout::kMaxPoints / 2 - 1);
    for (std::size_t i = 1; i < curve.measured.size(); ++i)
        EXPECT_LE(curve.measured[i].x - curve.measured[i - 1].x, 2 * column) << i;
    const auto has = [&](double y) {
        return std::any_of(curve.measured.begin(), curve.measured.end(),
                           [&](const PlotLayout::Mark& m) { return std::abs(m.y - y) < 1e-12; });
    };
    EXPECT_TRUE(has(0.9));
    EXPECT_TRUE(has(0.1));
    // The first and the last point stay: the curve spans the whole range.
    EXPECT_EQ(curve.measured.front().point->point.N, 1);
    EXPECT_EQ(curve.measured.back().point->point.N, count);
    // Too many points for bars.
    EXPECT_FALSE(layout.barsDrawn());
    EXPECT_TRUE(layout.intervalsKnown());

    Plot few;
    few.add({points.begin(), points.begin() + 50});
    const PlotLayout unthinned =
        few.layout(choiceOf(Measure::Throughput, Parameter::N, Scale::Linear, Scale::Linear));
    EXPECT_FALSE(unthinned.thinned());
    EXPECT_EQ(marksOf(unthinned.curves().front()), 50u);
    EXPECT_TRUE(unthinned.barsDrawn());
    EXPECT_EQ(unthinned.curves().front().bars.size(), 50u);
}

TEST(PlotLayoutTest, AMeasuresAxisHoldsEveryValueItCanTake) {
    // A rate that counts episodes and a throughput stop at 1; retransmissions per block pass 1
    // and the axis follows them; the layout says what Nres/N counts.
    struct Case {
        const char* protocol;
        Measure measure;
        double mostAbove; // the axis' top is at least this (linear scale)
        bool capped;      // and at most 1
        PlotLayout::RateMeaning meaning;
    };
    const Case cases[] = {
        {"blocking", Measure::Rate, 0.0, true, PlotLayout::RateMeaning::Episodes},
        {"go-back-n", Measure::Rate, 1.5, false, PlotLayout::RateMeaning::Retransmissions},
        {"go-back-n", Measure::Throughput, 0.0, true, PlotLayout::RateMeaning::NotRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        std::vector<PointResult> points;
        for (const std::int32_t p : {99, 199, 499, 999})
            points.push_back(pointAt(5, p, 10, 300, protocol(c.protocol)));
        double most = 0;
        for (const PointResult& r : points)
            most = std::max(most, c.measure == Measure::Rate ? r.Nres.mean / r.point.N
                                                             : r.throughputMean);
        Plot plot;
        plot.add(points);
        const PlotLayout layout =
            plot.layout(choiceOf(c.measure, Parameter::P, Scale::Auto, Scale::Linear));
        EXPECT_GE(layout.y().hi, most);
        EXPECT_GE(most, c.mostAbove);
        if (c.capped) {
            EXPECT_LE(layout.y().hi, 1.0);
        }
        EXPECT_EQ(layout.rateMeaning(), c.meaning);
        for (const PlotLayout::Curve& curve : layout.curves())
            for (const PlotLayout::Mark& mark : curve.measured)
                EXPECT_LE(mark.y, layout.y().hi);
    }
    // Both kinds on one plot: the classic protocol's curve is starred.
    std::vector<PointResult> both{pointAt(5, 99, 3, 300), pointAt(5, 999, 3, 300),
                                  pointAt(5, 99, 3, 300, protocol("go-back-n")),
                                  pointAt(5, 999, 3, 300, protocol("go-back-n"))};
    Plot plot;
    plot.add(both);
    const PlotLayout mixed = plot.layout(choiceOf(Measure::Rate, Parameter::P));
    EXPECT_EQ(mixed.rateMeaning(), PlotLayout::RateMeaning::Mixed);
    ASSERT_EQ(mixed.curves().size(), 2u);
    EXPECT_NE(mixed.curves()[0].starred, mixed.curves()[1].starred);
    for (const PlotLayout::Curve& curve : mixed.curves())
        EXPECT_EQ(curve.starred, curve.name.endsWith(QLatin1Char('*')));
}

TEST(PlotLayoutTest, ThePAxisIsMonotoneInTheErrorChanceAndMarksWhatGivesNoError) {
    // p values on and off the offered list sit in the order of their real error chance; a p
    // that gives no error at all is drawn at the log axis' edge strip, marked as such, and
    // labelled there.
    const std::vector<std::int32_t> ps{99, 999, 16386, 19999, 25000, 30000, 99999};
    std::vector<PointResult> points;
    for (const std::int32_t p : ps)
        points.push_back(pointAt(5, p, 3, 300));
    Plot plot;
    plot.add(points);
    const PlotLayout layout = plot.layout(choiceOf(Measure::Rate, Parameter::P, Scale::Log));
    ASSERT_EQ(layout.curves().size(), 1u);
    const PlotLayout::Curve& curve = layout.curves().front();
    ASSERT_TRUE(layout.x().log);
    for (std::size_t i = 1; i < curve.measured.size(); ++i) {
        const PointResult& a = *curve.measured[i - 1].point;
        const PointResult& b = *curve.measured[i].point;
        EXPECT_LE(PlotLayout::errorChance(a.point.p), PlotLayout::errorChance(b.point.p));
        EXPECT_LE(curve.measured[i - 1].x, curve.measured[i].x);
    }
    ASSERT_EQ(curve.edge.size(), 1u);
    EXPECT_EQ(curve.edge.front().point->point.p, 99999);
    EXPECT_TRUE(curve.edge.front().xOff);
    EXPECT_TRUE(layout.edgeMarks());
    EXPECT_DOUBLE_EQ(curve.edge.front().x, layout.x().edge);
    // The legend names the curve and then explains the edge mark.
    const std::vector<PlotLayout::LegendRow> rows = layout.legendRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, PlotLayout::LegendRow::Kind::Curve);
    EXPECT_EQ(rows[0].curve, 0u);
    EXPECT_EQ(rows[1].kind, PlotLayout::LegendRow::Kind::Edge);
    EXPECT_GT(layout.x().edge, layout.x().lo);
    EXPECT_LT(layout.x().edge, std::log10(PlotLayout::errorChance(99)));
    const auto edgeTick =
        std::find_if(layout.x().ticks.begin(), layout.x().ticks.end(),
                     [&](const PlotLayout::Tick& t) { return t.at == layout.x().edge; });
    ASSERT_NE(edgeTick, layout.x().ticks.end());
    EXPECT_TRUE(edgeTick->label.contains(QStringLiteral("99999")));
    // The labels run in order along the axis, and an offered p is labelled with its figure.
    EXPECT_TRUE(std::is_sorted(
        layout.x().ticks.begin(), layout.x().ticks.end(),
        [](const PlotLayout::Tick& a, const PlotLayout::Tick& b) { return a.at < b.at; }));
    EXPECT_TRUE(std::any_of(layout.x().ticks.begin(), layout.x().ticks.end(),
                            [](const PlotLayout::Tick& t) {
                                return t.label == QStringLiteral("10<sup>−2</sup><br>99");
                            }));
    // Fewer labels fit on a narrow plot, and they still do not crowd.
    const PlotLayout narrow = plot.layout(choiceOf(Measure::Rate, Parameter::P, Scale::Log), 3);
    EXPECT_LT(narrow.x().ticks.size(), layout.x().ticks.size());
}

// The legend's rows in order: every curve drawn, with the colour and style it is drawn in.
TEST(PlotLayoutTest, TheLegendListsEveryCurveDrawnInItsOwnLook) {
    std::vector<PointResult> points;
    for (std::int32_t h = 1; h <= 12; ++h)
        for (const std::int32_t p : {99, 999})
            points.push_back(pointAt(5, p, h, 300));
    Plot plot;
    plot.add(points);
    const PlotLayout layout = plot.layout(choiceOf(Measure::Rate, Parameter::P));
    const std::vector<PlotLayout::LegendRow> rows = layout.legendRows();
    ASSERT_EQ(rows.size(), layout.curves().size());
    std::set<std::pair<int, int>> looks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, PlotLayout::LegendRow::Kind::Curve);
        EXPECT_EQ(rows[i].curve, i);
        const PlotLayout::Curve& curve = layout.curves()[rows[i].curve];
        looks.insert({curve.colour, curve.style});
    }
    EXPECT_EQ(looks.size(), 12u); // no two rows alike
    EXPECT_FALSE(layout.edgeMarks());
}

// The legend fits the room it is given: its rows in columns at the wanted size when they
// fit, else at a smaller size down to the least; past that, as many as fit and one row for
// the rest, the edge mark's row kept. Never wider or taller than the room.
// An axis title keeps its whole wording where it fits, else takes a shorter one at the
// largest size it fits at, by half points down to the least, before a shorter one still, and
// says when nothing fits.
TEST(PlotLayoutTest, AnAxisTitleFitsByShorterWordingThenASmallerFont) {
    // Wordings 30, 20 and 10 characters long, a character as wide as half its font's points.
    const std::vector<double> characters{30, 20, 10};
    const auto measure = [&](std::size_t wording, double points) {
        return characters[wording] * points / 2;
    };
    struct Case {
        const char* what;
        double length, wanted;
        std::size_t wording;
        double points;
        bool fits;
    };
    const std::vector<Case> cases{
        {"the whole wording where it fits", 150, 10, 0, 10, true},
        {"a shorter wording rather than a smaller font", 149, 10, 1, 10, true},
        {"a smaller font rather than a shorter wording still", 95, 10, 1, 9.5, true},
        {"the shorter wording at the least size", 80, 10, 1, 8, true},
        {"the shortest wording at the size asked", 79, 10, 2, 10, true},
        {"the shortest wording at a smaller font", 47.5, 10, 2, 9.5, true},
        {"nothing fits: the shortest at the least size", 39, 10, 2, 8, false},
        {"a size asked below the least is kept", 36, 7.2, 2, 7.2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlotLayout::TitleFit fit = PlotLayout::fitTitle(3, c.length, c.wanted, 8, measure);
        EXPECT_EQ(fit.wording, c.wording);
        EXPECT_DOUBLE_EQ(fit.points, c.points);
        EXPECT_EQ(fit.fits, c.fits);
        if (fit.fits) {
            EXPECT_LE(measure(fit.wording, fit.points), c.length);
        }
    }
}

TEST(PlotLayoutTest, TheLegendFitsItsRoomInColumnsASmallerFontOrARowForTheRest) {
    using Row = PlotLayout::LegendRow;
    // Rows 2 px a point high; a curve's row 10 px a point wide, the rest row 5.
    const auto spaceOf = [](double width, double height, double wanted = 9) {
        PlotLayout::LegendSpace space;
        space.width = width;
        space.height = height;
        space.wantedPoints = wanted;
        space.minPoints = 8;
        space.columnGap = 12;
        space.rowHeight = [](double points) { return 2 * points; };
        space.rowWidth = [](const Row& row, double points) {
            return (row.kind == Row::Kind::More ? 5 : 10) * points;
        };
        return space;
    };
    struct Case {
        const char* what;
        std::size_t curves;
        bool edge;
        PlotLayout::LegendSpace space;
        double points;
        std::size_t columns, shownCurves; // the rest on a More row
    };
    const std::vector<Case> cases{
        {"a few rows at the wanted size", 5, false, spaceOf(200, 200), 9, 1, 5},
        {"columns before a smaller font", 15, false, spaceOf(200, 150), 9, 2, 15},
        {"a smaller font where columns do not fit", 15, false, spaceOf(200, 135), 8, 2, 15},
        {"the least size and a row for the rest", 15, false, spaceOf(150, 150), 8, 1, 8},
        {"many rows: full columns and a row for the rest", 40, false, spaceOf(200, 100), 8, 2, 11},
        {"the edge mark's row is kept", 40, true, spaceOf(200, 100), 8, 2, 10},
        {"a font asked below the least is kept", 5, false, spaceOf(200, 200, 7.2), 7.2, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> rows;
        for (std::size_t i = 0; i < c.curves; ++i)
            rows.push_back({Row::Kind::Curve, i, 0});
        if (c.edge)
            rows.push_back({Row::Kind::Edge, 0, 0});
        const PlotLayout::LegendFit fit = PlotLayout::fitLegend(rows, c.space);
        EXPECT_DOUBLE_EQ(fit.points, c.points);
        EXPECT_EQ(fit.columns.size(), c.columns);
        EXPECT_LE(fit.width, c.space.width);
        EXPECT_LE(fit.height, c.space.height);
        ASSERT_EQ(fit.columnWidths.size(), fit.columns.size());
        std::size_t curves = 0, more = 0, edges = 0, next = 0;
        for (const std::vector<Row>& column : fit.columns) {
            EXPECT_LE(static_cast<double>(column.size()) * c.space.rowHeight(fit.points),
                      c.space.height);
            for (const Row& row : column) {
                if (row.kind == Row::Kind::Curve) {
                    EXPECT_EQ(row.curve, next++); // in order, none skipped
                    ++curves;
                }
                more += row.kind == Row::Kind::More ? row.more : 0;
                edges += row.kind == Row::Kind::Edge;
            }
        }
        EXPECT_EQ(curves, c.shownCurves);
        EXPECT_EQ(curves + more, c.curves);
        EXPECT_EQ(edges, c.edge ? 1u : 0u);
    }
    EXPECT_TRUE(PlotLayout::fitLegend({}, spaceOf(100, 100)).columns.empty());
}

TEST(PlotLayoutTest, NumbersAndTicksUseOneNotation) {
    // The Russian window's locale, as the program sets it: the decimal comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Case {
        double value;
        const char* html;
    };
    const Case cases[] = {
        {0.5, "0,5"},
        {1234, "1234"},
        {10000, "10<sup>4</sup>"},
        {80000, "8·10<sup>4</sup>"},
        {0.0005, "5·10<sup>−4</sup>"},
        {-2.5, "−2,5"},
        {9999.7, "10<sup>4</sup>"},
        {0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlotLayout::numberHtml(c.value).toStdString(), c.html) << c.value;
    // Steps from 10^4 to just under 10^5 on a linear axis: every label in that notation.
    std::vector<PointResult> points;
    for (const std::int32_t N : {3000, 9000, 15000})
        points.push_back(pointAt(5, 99, 3, N));
    Plot plot;
    plot.add(points);
    const PlotLayout layout =
        plot.layout(choiceOf(Measure::Steps, Parameter::N, Scale::Linear, Scale::Linear));
    ASSERT_GE(layout.y().ticks.size(), 3u);
    for (const PlotLayout::Tick& tick : layout.y().ticks) {
        EXPECT_FALSE(tick.label.contains(QLatin1Char('e'))) << tick.label.toStdString();
        EXPECT_GE(tick.at, layout.y().lo - 1e-9);
        EXPECT_LE(tick.at, layout.y().hi + 1e-9);
    }
}

TEST(PlotLayoutTest, TheNewestSeriesIsDrawnWhenCurvesAreCapped) {
    // An older series of more curves than are drawn, and a newer one of two: both of the
    // newer series' curves are among those drawn, and the layout counts every curve.
    std::vector<PointResult> older, newer;
    for (std::int32_t h = 1; h <= 30; ++h)
        for (const std::int32_t p : {99, 999})
            older.push_back(pointAt(5, p, h, 300));
    for (const std::int32_t h : {2, 5})
        for (const std::int32_t p : {99, 999})
            newer.push_back(pointAt(5, p, h, 300));
    Plot plot;
    plot.add(older, "old");
    plot.add(newer, "new");
    const PlotLayout layout = plot.layout(choiceOf(Measure::Rate, Parameter::P));
    EXPECT_EQ(layout.curveCount(), 32u);
    EXPECT_EQ(layout.curves().size(), PlotLayout::kMaxCurves);
    EXPECT_EQ(std::count_if(layout.curves().begin(), layout.curves().end(),
                            [](const PlotLayout::Curve& c) { return c.series == 1; }),
              2);
    for (const PlotLayout::Curve& curve : layout.curves())
        EXPECT_TRUE(curve.name.startsWith(curve.series == 1 ? QStringLiteral("new")
                                                            : QStringLiteral("old")));
}

TEST(PlotLayoutTest, ASeriesStillGrowingIsLaidOutFromTheRangeItWasGiven) {
    // The range counts the points the store had when it was taken; points stored later wait
    // for the next layout.
    auto store = std::make_shared<PointStore>(10);
    for (const std::int32_t p : {99, 999, 9999})
        store->push(pointAt(5, p, 3, 300));
    const ShownSeries taken{QString(), store->points(), store};
    store->push(pointAt(5, 19999, 3, 300));
    const PlotLayout layout(choiceOf(Measure::Rate, Parameter::P), {taken});
    EXPECT_EQ(layout.pointCount(), 3u);
    const PlotLayout empty(choiceOf(Measure::Rate, Parameter::P), {});
    EXPECT_EQ(empty.curveCount(), 0u);
    EXPECT_LT(empty.x().lo, empty.x().hi);
    EXPECT_LT(empty.y().lo, empty.y().hi);
}

TEST(PlotLayoutTest, ALayoutAskedToStopGivesUpPartMade) {
    // Asked to stop, a layout of many points gives up at the next question and says so; a
    // layout never asked to stop is whole.
    std::vector<PointResult> points;
    for (std::int32_t p = 0; p < 20000; ++p)
        points.push_back(pointAt(5, p, 3, 10));
    Plot plot;
    plot.add(points);
    int asked = 0;
    const PlotLayout stopped(choiceOf(Measure::Rate, Parameter::P), plot.series, 8, [&] {
        ++asked;
        return true;
    });
    EXPECT_TRUE(stopped.stopped());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(stopped.curves().empty());
    const PlotLayout whole(choiceOf(Measure::Rate, Parameter::P), plot.series, 8,
                           [] { return false; });
    EXPECT_FALSE(whole.stopped());
    EXPECT_EQ(whole.pointCount(), points.size());
}

} // namespace
