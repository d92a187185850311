// Plot 2: the useful throughput N/steps against h, measured and theory, one colour per p.
#include "ThroughputChart.h"

#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "ChartStyle.h"
#include "Theory.h"

using ulvamir::PointResult;
using ulvamir::Theory;

namespace {

// This is the widest h range (hMax − hMin) for which the theory line is computed at every whole h.
// Above it, theory is drawn only at the measured h.
constexpr std::int32_t kDenseSpan = 400;

// 1, 2, 5, 10, 20, 50 ... whichever first gives at most about ten ticks.
double tickStep(double span) {
    // The loop stops at the first step of 1, 2 or 5 times a power of ten that gives at most ten
    // ticks. For example, span 37 tries 1 (37), 2 (18.5), then 5 (7.4) and returns 5; span 400
    // returns 50.
    for (double step = 1;; step *= 10)
        for (const double factor : {1.0, 2.0, 5.0})
            if (span / (step * factor) <= 10)
                return step * factor;
}

} // namespace

ThroughputChart::ThroughputChart(QGraphicsItem* parent) : QChart(parent) {
    ChartStyle::prepare(this, QString());
    // An empty point list still builds both axes and a title, so the chart is never bare before
    // the first series.
    setPoints({});
}

void ThroughputChart::setPoints(const std::vector<PointResult>& points) {
    ChartStyle::clear(this);

    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>; // k, N, p
    // There is one curve per (k, N, p) key, and the map orders the keys by k, then N, then p.
    std::map<Key, std::vector<const PointResult*>> groups;
    std::set<std::int32_t> ks, Ns;
    // While groups is empty the point being read is the first, so its h sets both limits. With no
    // points the limits stay at 1.
    std::int32_t hMin = 1, hMax = 1;
    // Starting at yMin 1 and yMax 0 keeps yMin at most 1 and yMax at least 0. With no points the
    // range becomes 0 to 1.
    double yMin = 1, yMax = 0;
    for (const PointResult& point : points) {
        if (groups.empty() || point.point.h < hMin)
            hMin = point.point.h;
        if (groups.empty() || point.point.h > hMax)
            hMax = point.point.h;
        groups[{point.point.k, point.point.N, point.point.p}].push_back(&point);
        ks.insert(point.point.k);
        Ns.insert(point.point.N);
        yMin = std::min({yMin, point.throughputMean, point.theory.throughput});
        yMax = std::max({yMax, point.throughputMean, point.theory.throughput});
    }
    if (groups.empty()) {
        yMin = 0;
        yMax = 1;
    }
    // The axis is logarithmic only for a wide, large range. For example, h from 10 to 5000 is
    // logarithmic, but h from 500 to 5000 (a ratio of 10) stays linear.
    const bool logarithmic = hMax > 1000 && hMax > 20 * hMin;
    // For example, h from 1 to 300 is dense; h from 1 to 500 is not.
    const bool dense = !logarithmic && hMax - hMin <= kDenseSpan;

    QAbstractAxis* x = nullptr;
    if (logarithmic) {
        auto* axis = new QLogValueAxis;
        axis->setBase(10);
        axis->setRange(hMin / 1.5, hMax * 1.5);
        axis->setLabelFormat(QStringLiteral("%g"));
        axis->setMinorTickCount(-1);
        x = axis;
    } else {
        auto* axis = new QValueAxis;
        // The span is at least 2 and the padding at least 0.5, so a single h still gets a visible
        // range. For example, h from 1 to 101 gives span 100, padding 4, a range of −3 to 105 and
        // ticks every 10.
        const double span = std::max(2, hMax - hMin);
        const double pad = std::max(0.5, span * 0.04);
        axis->setRange(hMin - pad, hMax + pad);
        axis->setTickType(QValueAxis::TicksDynamic);
        // With the anchor at 0, ticks fall on multiples of the step.
        axis->setTickAnchor(0);
        axis->setTickInterval(tickStep(span));
        axis->setLabelFormat(QStringLiteral("%d"));
        x = axis;
    }
    ChartStyle::prepareAxis(x, tr("Ёмкость накопителя h"));
    addAxis(x, Qt::AlignBottom);

    auto* y = new QValueAxis;
    ChartStyle::prepareAxis(y, tr("Пропускная способность η = N/шаги"));
    // The y range gets an 8 % margin (at least 0.02) and is clamped to 0–1. For example, 0.5–0.9
    // becomes 0.468–0.932 before applyNiceNumbers.
    const double margin = std::max(0.02, (yMax - yMin) * 0.08);
    y->setRange(std::max(0.0, yMin - margin), std::min(1.0, yMax + margin));
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.3g"));
    addAxis(y, Qt::AlignLeft);

    int colour = 0;
    std::vector<std::pair<Key, std::vector<const PointResult*>>> curves(groups.begin(),
                                                                        groups.end());
    // At most kMaxCurves of the groups are drawn, chosen by spread. The title reports how many
    // were shown out of how many.
    const std::vector<std::size_t> shown =
        ChartStyle::spread(curves.size(), ChartStyle::kMaxCurves);
    bool thinned = false;
    for (const std::size_t index : shown) {
        auto& [key, group] = curves[index];
        const auto [k, N, p] = key;
        // Sorting by h makes the lines run left to right and puts the smallest and largest h at
        // front and back for the dense loop. stable_sort keeps equal h in their input order.
        std::stable_sort(
            group.begin(), group.end(),
            [](const PointResult* a, const PointResult* b) { return a->point.h < b->point.h; });
        if (ChartStyle::thin(group))
            thinned = true;
        QStringList parts;
        // k and N enter the curve's name only when the points hold more than one value of them; p
        // is always named.
        if (ks.size() > 1)
            parts << QStringLiteral("k = %1").arg(k);
        if (Ns.size() > 1)
            parts << QStringLiteral("N = %1").arg(N);
        const auto figure = Theory::bitErrorFigure(p);
        parts << (figure ? QStringLiteral("p = %1 (%2)").arg(p).arg(QString::fromStdString(*figure))
                         : QStringLiteral("p = %1").arg(p));
        const QString name = parts.join(QStringLiteral(", "));
        // The measured points and the theory line of a curve share one colour, counted over the
        // shown curves only.
        const QColor c = ChartStyle::colour(colour++);

        auto* theory = ChartStyle::theory(name + tr(", теория"), c);
        if (dense) {
            // The dense theory runs over every whole h between the group's first and last point,
            // computed afresh by Theory::at.
            for (std::int32_t h = group.front()->point.h; h <= group.back()->point.h; ++h)
                theory->append(h, Theory::at(k, p, h, N).throughput);
        } else {
            // Otherwise the theory line reuses the values stored with each point.
            for (const PointResult* point : group)
                theory->append(point->point.h, point->theory.throughput);
        }
        auto* measured = ChartStyle::measured(name, c);
        QStringList tips;
        for (const PointResult* point : group) {
            measured->append(point->point.h, point->throughputMean);
            tips << tr("%1, h = %2\nη = N/шаги = %3, теория %4\n"
                       "шагов в среднем %5, теория %6\nN = %7, прогонов %8")
                        .arg(name)
                        .arg(point->point.h)
                        .arg(point->throughputMean, 0, 'g', 6)
                        .arg(point->theory.throughput, 0, 'g', 6)
                        .arg(point->stepsMean, 0, 'g', 10)
                        .arg(point->theory.steps, 0, 'g', 10)
                        .arg(point->point.N)
                        .arg(point->runs);
        }
        ChartStyle::add(this, theory, x, y, false);
        ChartStyle::add(this, measured, x, y, true);
        ChartStyle::attachTooltips(measured, tips);
        // Both series of a curve are tagged with its k, N and p as dynamic properties.
        for (QObject* series : {static_cast<QObject*>(measured), static_cast<QObject*>(theory)}) {
            series->setProperty("k", k);
            series->setProperty("N", N);
            series->setProperty("p", p);
        }
    }
    setTitle(
        ChartStyle::title(tr("Пропускная способность η = N/шаги: точки — опыт, линии — теория"),
                          shown.size(), curves.size(), thinned));
}
