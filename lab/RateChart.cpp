// Plot 1: the re-request rate Nres/N against the error parameter, measured and theory.
#include "RateChart.h"

#include <QCategoryAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "ChartStyle.h"
#include "ResultsModel.h"
#include "Theory.h"

using ulvamir::PointResult;
using ulvamir::Theory;

namespace {

// Each bar is a series of its own; past this many points the bars would only clutter the
// plot and slow it down, and the tooltips still give every interval.
constexpr std::size_t kMaxBars = 600;

} // namespace

// Calling setPoints with no points builds the axes and the title at once, so a new chart already
// has both.
RateChart::RateChart(QGraphicsItem* parent) : QChart(parent) {
    ChartStyle::prepare(this, QString());
    setPoints({});
}

// A p with a table figure uses that bit error rate; any other p uses its hit count over 32768,
// divided by 8, and a q of 0 gives NaN so the point is left off the log axis. For q = 0.008, x =
// log10(0.001) = −3.
double RateChart::position(std::int32_t p) {
    if (const auto rate = Theory::bitErrorRate(p))
        return std::log10(*rate);
    const double q = Theory::hits(p) / 32768.0;
    return q > 0 ? std::log10(q / 8) : std::nan("");
}

void RateChart::setPoints(const std::vector<PointResult>& points) {
    ChartStyle::clear(this);

    // One group per (k, N, h), each sorted along the axis.
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    // std::map keeps the groups ordered by (k, N, h), which fixes the order of the colours and of
    // the curves that spread() picks from.
    std::map<Key, std::vector<const PointResult*>> groups;
    std::set<std::int32_t> ks, Ns;
    // The x range covers only points that have a position; yMax takes the top of each interval and
    // each theory value, so neither is cut off.
    double xMin = INFINITY, xMax = -INFINITY, yMax = 0;
    for (const PointResult& point : points) {
        const double x = position(point.point.p);
        if (std::isnan(x))
            continue; // p = 0 and the like: no errors, no place on a log axis
        groups[{point.point.k, point.point.N, point.point.h}].push_back(&point);
        ks.insert(point.point.k);
        Ns.insert(point.point.N);
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        // An N below 1 counts as 1, so the division is never by zero.
        const double N = std::max(point.point.N, 1);
        yMax = std::max(
            {yMax, ResultsModel::requestRate(point) + point.Nres.ci95 / N, point.theory.Nres / N});
    }
    // With no point that can be placed, the axis spans 1e-5 to 1e-2, which is −5 to −2 in log
    // units.
    if (groups.empty()) {
        xMin = std::log10(1e-5);
        xMax = std::log10(1e-2);
    }
    // The padding is 0.12 log units or 4% of the span, whichever is larger: for −5..−2 the span of
    // 3 gives 0.12 and the axis runs from −5.12 to −1.88.
    const double pad = std::max(0.12, (xMax - xMin) * 0.04);
    xMin -= pad;
    xMax += pad;

    auto* x = new QCategoryAxis;
    ChartStyle::prepareAxis(
        x, tr("Вероятность ошибки бита по таблице соответствия (под ней — параметр p)"));
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(xMin, xMax);
    x->setStartValue(xMin);
    // Labels, as many as fit without crowding (about fourteen across the axis): the offered
    // powers of ten first, then the other offered figures, then other p values.
    const double gap = std::max(0.14, (xMax - xMin) * 0.07);
    std::map<double, QString> labels;
    // A label is dropped when it falls outside the axis or within gap of one already placed; since
    // earlier calls win, the order of the calls below sets the priority.
    const auto place = [&](double at, const QString& label) {
        if (std::isnan(at) || at < xMin || at > xMax)
            return;
        const bool crowded = std::any_of(labels.begin(), labels.end(), [&](const auto& other) {
            return std::abs(other.first - at) < gap;
        });
        if (!crowded)
            labels[at] = label;
    };
    const auto offered = [&](std::int32_t p) {
        place(position(p),
              ChartStyle::figureHtml(QString::fromStdString(*Theory::bitErrorFigure(p))) +
                  QStringLiteral("<br><small>p = %1</small>").arg(p));
    };
    // Powers of ten go first; the next loop offers them again, but at distance 0 they count as
    // crowded and are not replaced.
    for (const std::int32_t p : Theory::kOfferedP)
        if (Theory::bitErrorFigure(p)->rfind("10^", 0) == 0)
            offered(p);
    for (const std::int32_t p : Theory::kOfferedP)
        offered(p);
    // A point whose p has no table figure gets a label with only its p, and only where room is
    // left.
    for (const PointResult& point : points)
        if (!Theory::bitErrorFigure(point.point.p))
            place(position(point.point.p),
                  QStringLiteral("<br><small>p = %1</small>").arg(point.point.p));
    for (const auto& [at, label] : labels)
        x->append(label, at);
    addAxis(x, Qt::AlignBottom);

    auto* y = new QValueAxis;
    ChartStyle::prepareAxis(y, tr("Частота переспросов Nres/N"));
    // A yMax of 0 (no points, or every rate and theory 0) falls back to 0..1; otherwise 8%
    // headroom is added before applyNiceNumbers rounds the range.
    y->setRange(0, yMax > 0 ? yMax * 1.08 : 1.0);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.3g"));
    addAxis(y, Qt::AlignLeft);

    // Error bar caps are 1.2% of the x span wide.
    const double cap = (xMax - xMin) * 0.012;
    int colour = 0;
    std::vector<std::pair<Key, std::vector<const PointResult*>>> curves(groups.begin(),
                                                                        groups.end());
    // spread() gives the indices of the groups to draw, at most kMaxCurves of them; the title then
    // reports how many of how many are shown and whether any group was thinned.
    const std::vector<std::size_t> shown =
        ChartStyle::spread(curves.size(), ChartStyle::kMaxCurves);
    bool thinned = false;
    for (const std::size_t index : shown) {
        auto& [key, group] = curves[index];
        const auto [k, N, h] = key;
        // Sorting by x lets each line run left to right; stable_sort keeps points at the same
        // position in their input order.
        std::stable_sort(group.begin(), group.end(),
                         [](const PointResult* a, const PointResult* b) {
                             return position(a->point.p) < position(b->point.p);
                         });
        if (ChartStyle::thin(group))
            thinned = true;
        QStringList parts;
        // k and N appear in the name only when the plotted points hold more than one value of
        // them; h is always named.
        if (ks.size() > 1)
            parts << QStringLiteral("k = %1").arg(k);
        if (Ns.size() > 1)
            parts << QStringLiteral("N = %1").arg(N);
        parts << QStringLiteral("h = %1").arg(h);
        const QString name = parts.join(QStringLiteral(", "));
        const QColor c = ChartStyle::colour(colour++);

        auto* theory = ChartStyle::theory(name + tr(", теория"), c);
        auto* measured = ChartStyle::measured(name, c);
        QStringList tips;
        const double n = std::max(N, 1);
        for (const PointResult* point : group) {
            const double at = position(point->point.p);
            const double rate = ResultsModel::requestRate(*point);
            const double half = point->point.N > 0 ? point->Nres.ci95 / n : 0.0;
            measured->append(at, rate);
            theory->append(at, point->point.N > 0 ? point->theory.Nres / n : 0.0);
            // A bar is drawn only for a positive half-width, and only while the whole point list
            // holds at most kMaxBars points.
            if (half > 0 && points.size() <= kMaxBars)
                ChartStyle::add(this, ChartStyle::errorBar(c, at, rate - half, rate + half, cap), x,
                                y, false);
            const auto figure = Theory::bitErrorFigure(point->point.p);
            tips << tr("%1, p = %2%3\nNres/N = %4 ± %5 (95% ДИ), теория %6\n"
                       "Nres = %7 ± %8, теория %9\nN = %10, прогонов %11")
                        .arg(name)
                        .arg(point->point.p)
                        .arg(figure ? tr(" (ошибка бита %1)").arg(QString::fromStdString(*figure))
                                    : QString())
                        .arg(rate, 0, 'g', 6)
                        .arg(half, 0, 'g', 3)
                        .arg(point->point.N > 0 ? point->theory.Nres / n : 0.0, 0, 'g', 6)
                        .arg(point->Nres.mean, 0, 'g', 8)
                        .arg(point->Nres.ci95, 0, 'g', 4)
                        .arg(point->theory.Nres, 0, 'g', 8)
                        .arg(point->point.N)
                        .arg(point->runs);
        }
        ChartStyle::add(this, theory, x, y, false);
        ChartStyle::add(this, measured, x, y, true);
        // Tooltips go on the measured series only, one per point in the sorted order the points
        // were appended.
        ChartStyle::attachTooltips(measured, tips);
        // Both series carry their group's h, k and N as Qt properties.
        measured->setProperty("h", h);
        measured->setProperty("k", k);
        measured->setProperty("N", N);
        theory->setProperty("h", h);
        theory->setProperty("k", k);
        theory->setProperty("N", N);
    }
    setTitle(
        ChartStyle::title(tr("Частота переспросов Nres/N: точки — опыт (95% ДИ), линии — теория"),
                          shown.size(), curves.size(), thinned));
}
