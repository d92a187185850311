// A plot of one measure of the series' points against one parameter, measured and theory.
#include "SeriesChart.h"

#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "ChartStyle.h"
#include "ProtocolRegistry.h"
#include "Theory.h"

using ulvamir::PointResult;
using ulvamir::SeriesPoint;
using ulvamir::Theory;
using ulvamir::TheoryValues;
using Measure = PlotChoice::Measure;
using Parameter = PlotChoice::Parameter;
using Scale = PlotChoice::Scale;

namespace {

// Each bar is a series of its own; past this many points the bars would only clutter the
// plot and slow it down, and the tooltips still give every interval.
constexpr std::size_t kMaxBars = 600;
// Theory is drawn at every whole value of h, k or N between a curve's ends when they are at
// most this far apart, else at the measured values.
constexpr std::int32_t kDenseSpan = 400;

constexpr std::size_t kParameterCount = PlotChoice::kGroups.size();
using Key = std::array<std::int32_t, kParameterCount>; // p, h, k, N, protocol

// A protocol's place in the registry, its value as a parameter.
std::int32_t protocolIndex(const ulvamir::Protocol* protocol) {
    const auto all = ulvamir::ProtocolRegistry::all();
    return static_cast<std::int32_t>(std::find(all.begin(), all.end(), protocol) - all.begin());
}

const ulvamir::Protocol& protocolAt(std::int32_t index) {
    return *ulvamir::ProtocolRegistry::all()[static_cast<std::size_t>(index)];
}

std::size_t slot(Parameter parameter) {
    return static_cast<std::size_t>(parameter);
}

std::int32_t valueOf(const SeriesPoint& point, Parameter parameter) {
    switch (parameter) {
    case Parameter::P:
        return point.p;
    case Parameter::H:
        return point.h;
    case Parameter::K:
        return point.k;
    case Parameter::N:
        return point.N;
    case Parameter::Protocol:
        return protocolIndex(point.protocol);
    }
    return 0;
}

// Whether Nres counts re-request episodes (at most one per block) rather than retransmissions
// (any number per block) for a protocol.
bool countsEpisodes(const ulvamir::Protocol& protocol) {
    return protocol.repeatsName == ulvamir::ProtocolRegistry::standard().repeatsName;
}

// The largest value a measure can take for every protocol shown, infinity when it has none:
// a throughput is at most 1, and so is Nres/N where Nres counts episodes; retransmissions
// per block have no bound.
double ceilingOf(Measure measure, const std::vector<std::int32_t>& protocols) {
    if (measure == Measure::Steps)
        return INFINITY;
    if (measure == Measure::Rate)
        for (const std::int32_t protocol : protocols)
            if (!countsEpisodes(protocolAt(protocol)))
                return INFINITY;
    return 1.0;
}

double theoryOf(const TheoryValues& theory, std::int32_t N, Measure measure) {
    switch (measure) {
    case Measure::Rate:
        return N > 0 ? theory.Nres / N : 0.0;
    case Measure::Throughput:
        return theory.throughput;
    case Measure::Steps:
        return theory.steps;
    }
    return 0;
}

struct Measured {
    double mean = 0, half = 0, theory = 0;
};

Measured measuredOf(const PointResult& r, Measure measure) {
    const double N = r.point.N;
    switch (measure) {
    case Measure::Rate:
        return {r.point.N > 0 ? r.Nres.mean / N : 0.0, r.point.N > 0 ? r.Nres.ci95 / N : 0.0,
                theoryOf(r.theory, r.point.N, measure)};
    case Measure::Throughput:
        // A half-width not known (NaN: a file without it) stays NaN: no bar, and the title,
        // caption and tooltip say no interval is known.
        return {r.throughputMean, r.throughputCi95, r.theory.throughput};
    case Measure::Steps:
        return {r.stepsMean, r.stepsCi95, r.theory.steps};
    }
    return {};
}

double xValueOf(Parameter parameter, std::int32_t value) {
    return parameter == Parameter::P ? SeriesChart::errorChance(value) : double(value);
}

// "p = 99 (10<sup>−2</sup>)", "h = 3", "Возврат на N".
QString parameterHtml(Parameter parameter, std::int32_t value) {
    if (parameter == Parameter::Protocol) {
        // The name without its note in brackets: «Блокировка (Ульвамир)» is «Блокировка».
        const QString name =
            QString::fromUtf8(protocolAt(value).nameRu.data(),
                              static_cast<qsizetype>(protocolAt(value).nameRu.size()));
        const qsizetype bracket = name.indexOf(QStringLiteral(" ("));
        return bracket > 0 ? name.left(bracket) : name;
    }
    QString text = PlotChoice::name(parameter) + QStringLiteral(" = ") + QString::number(value);
    if (parameter == Parameter::P)
        if (const auto figure = Theory::bitErrorFigure(value))
            text += QStringLiteral(" (%1)").arg(
                ChartStyle::figureHtml(QString::fromStdString(*figure)));
    return text;
}

// One axis: where values go along it, and the range shown.
struct AxisMap {
    bool log = false;
    double lo = 0, hi = 1; // in axis coordinates (log10 of the value on a log axis)
    double minStep = 0;    // of a linear axis' labels: 1 for whole numbers
    double edge = NAN;     // where the values it cannot show are drawn, inside the range
    // The axis coordinate of a value; NaN when a log axis cannot show it.
    double at(double value) const {
        if (!log)
            return value;
        return value > 0 ? std::log10(value) : std::nan("");
    }
    // Where a value is drawn: its coordinate, or the edge strip for what the axis cannot
    // show. Marks stay wholly inside the plot, as no reader of SVG has to clip them.
    double drawn(double value) const {
        const double c = at(value);
        if (std::isnan(c))
            return std::isnan(edge) ? lo : edge;
        return std::clamp(c, lo, hi);
    }
};

struct Extent {
    double min = INFINITY, max = -INFINITY;         // of every value
    double minPositive = INFINITY, maxPositive = 0; // of the positive ones
    void add(double value) {
        if (std::isnan(value))
            return;
        min = std::min(min, value);
        max = std::max(max, value);
        if (value > 0) {
            minPositive = std::min(minPositive, value);
            maxPositive = std::max(maxPositive, value);
        }
    }
    bool empty() const { return min > max; }
    bool spansDecade() const { return maxPositive > 0 && maxPositive > 10 * minPositive; }
};

bool chooseLog(Scale scale, const Extent& extent) {
    if (scale == Scale::Log)
        return extent.maxPositive > 0 || extent.empty();
    return scale == Scale::Auto && extent.spansDecade();
}

// A step of 1, 2 or 5 times a power of ten that gives at most about `most` ticks over span.
double niceStep(double span, int most) {
    if (!(span > 0))
        return 1;
    const double base = std::pow(10.0, std::floor(std::log10(span / most)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (span / (base * factor) <= most)
            return base * factor;
    return base * 10;
}

// The range of a linear axis: padded, within [floor, ceiling]; on whole label steps when
// rounded (the measures' axes), else just past the values (the parameters' axes).
AxisMap linearRange(const Extent& extent, double floor, double ceiling, bool fromZero, bool rounded,
                    double minStep) {
    AxisMap axis;
    axis.minStep = minStep;
    double lo = extent.empty() ? 0 : extent.min;
    double hi = extent.empty() ? 1 : extent.max;
    if (fromZero)
        lo = std::min(lo, 0.0);
    const double margin = std::max((hi - lo) * 0.06, std::max(std::abs(hi), 1e-300) * 0.02);
    lo = fromZero ? lo : lo - margin;
    hi += margin;
    const double step = std::max(minStep, niceStep(hi - lo, 8));
    axis.lo = std::max(floor, rounded ? std::floor(lo / step) * step : lo);
    axis.hi = std::min(ceiling, rounded ? std::ceil(hi / step) * step : hi);
    if (!(axis.hi > axis.lo))
        axis.hi = axis.lo + step;
    return axis;
}

// The range of a log axis over the positive values, a little beyond them, up to ceiling;
// a strip below is left for the marks of values the axis cannot show.
AxisMap logRange(const Extent& extent, double ceiling, bool edgeMarks) {
    AxisMap axis;
    axis.log = true;
    double lo = extent.maxPositive > 0 ? std::log10(extent.minPositive) : -3;
    double hi = extent.maxPositive > 0 ? std::log10(extent.maxPositive) : 0;
    const double pad = 0.06 * std::max(hi - lo, 1.0);
    lo -= pad;
    hi = std::min(hi + pad, std::log10(ceiling));
    if (!(hi > lo))
        lo = hi - 1;
    if (edgeMarks) {
        const double strip = 0.06 * (hi - lo);
        axis.edge = lo - strip / 2;
        lo -= strip;
    }
    axis.lo = lo;
    axis.hi = hi;
    return axis;
}

struct Tick {
    double at;
    QString label;
};

std::vector<Tick> linearTicks(const AxisMap& axis, int most = 8) {
    std::vector<Tick> ticks;
    const double step = std::max(axis.minStep, niceStep(axis.hi - axis.lo, most));
    for (double v = std::ceil(axis.lo / step - 1e-9) * step; v <= axis.hi + step * 1e-9; v += step)
        ticks.push_back({v, SeriesChart::numberHtml(std::abs(v) < step * 1e-9 ? 0.0 : v)});
    return ticks;
}

std::vector<Tick> logTicks(const AxisMap& axis) {
    std::vector<Tick> ticks;
    if (axis.hi - axis.lo < 1) {
        // Within a decade, round values at their places: 0.5, 0.6 ... 1.
        const double from = std::pow(10.0, axis.lo), to = std::pow(10.0, axis.hi);
        const double step = niceStep(to - from, 6);
        for (double v = std::ceil(from / step - 1e-9) * step; v <= to * (1 + 1e-9); v += step)
            if (v > 0)
                ticks.push_back({std::log10(v), SeriesChart::numberHtml(v)});
        return ticks;
    }
    const int first = static_cast<int>(std::floor(axis.lo)),
              last = static_cast<int>(std::ceil(axis.hi));
    // Within three decades 2 and 5 of each decade are labelled too.
    const bool fine = axis.hi - axis.lo < 3;
    for (int decade = first; decade <= last; ++decade)
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (factor > 1 && !fine)
                continue;
            const double at = decade + std::log10(factor);
            if (at >= axis.lo - 1e-9 && at <= axis.hi + 1e-9)
                ticks.push_back({at, SeriesChart::numberHtml(factor * std::pow(10.0, decade))});
        }
    return ticks;
}

QCategoryAxis* categoryAxis(const AxisMap& axis, const std::vector<Tick>& ticks,
                            const QString& title, double scale) {
    auto* result = new QCategoryAxis;
    ChartStyle::prepareAxis(result, title, scale);
    const double points = ChartStyle::kLabelPoints * scale;
    result->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    result->setRange(axis.lo, axis.hi);
    // A label sits at the end of its category; the first category starts a hair before the
    // axis, so that a label at the very start shows too.
    const double hair = (axis.hi - axis.lo) * 1e-9;
    result->setStartValue(axis.lo - hair);
    for (const Tick& tick : ticks)
        if (tick.at >= axis.lo - hair && tick.at <= axis.hi + hair)
            result->append(ChartStyle::withExponents(tick.label, points),
                           std::clamp(tick.at, axis.lo, axis.hi));
    return result;
}

// The labels of p's axis: as many as fit without crowding (`across` labels side by side), the
// offered powers of ten first, then the other offered figures, then the other p values.
std::vector<Tick> errorChanceTicks(const AxisMap& axis, const std::vector<std::int32_t>& ps,
                                   double across) {
    const double gap = std::max(axis.log ? 0.14 : 0.0, (axis.hi - axis.lo) / across);
    std::map<double, QString> labels;
    const auto place = [&](double at, const QString& label) {
        if (std::isnan(at) || at < axis.lo || at > axis.hi)
            return;
        const bool crowded = std::any_of(labels.begin(), labels.end(), [&](const auto& other) {
            return std::abs(other.first - at) < gap;
        });
        if (!crowded)
            labels[at] = label;
    };
    const auto offered = [&](std::int32_t p) {
        if (Theory::hits(p) == 0)
            return; // no error at all: at the edge strip of a log axis, below
        place(axis.at(SeriesChart::errorChance(p)),
              ChartStyle::figureHtml(QString::fromStdString(*Theory::bitErrorFigure(p))) +
                  QStringLiteral("<br>%1").arg(p));
    };
    for (const std::int32_t p : Theory::kOfferedP)
        if (Theory::bitErrorFigure(p)->rfind("10^", 0) == 0)
            offered(p);
    for (const std::int32_t p : Theory::kOfferedP)
        offered(p);
    for (const std::int32_t p : ps)
        if (!Theory::bitErrorFigure(p))
            place(axis.at(SeriesChart::errorChance(p)), QStringLiteral("<br>%1").arg(p));
    // The p values that give no error at all, at the edge strip where their points are drawn.
    if (!std::isnan(axis.edge)) {
        // A few are named; of many, the first and the last (a label stays short).
        std::vector<std::int32_t> none;
        for (const std::int32_t p : ps)
            if (Theory::hits(p) == 0)
                none.push_back(p);
        QStringList named;
        for (std::size_t i = 0; i < none.size() && i < 3; ++i)
            named << QString::number(none[i]);
        if (none.size() > 3)
            named = QStringList{QStringLiteral("%1…%2").arg(none.front()).arg(none.back())};
        if (!none.empty())
            labels[axis.edge] = QStringLiteral("0<br>%1").arg(named.join(QLatin1Char(',')));
    }
    std::vector<Tick> ticks;
    for (const auto& [at, label] : labels)
        ticks.push_back({at, label});
    return ticks;
}

QString xTitle(Parameter parameter, bool log) {
    if (parameter == Parameter::P)
        return QObject::tr("Вероятность ошибки бита q/8 и параметр p");
    QString title = PlotChoice::title(parameter);
    return log ? title + QObject::tr(", лог. шкала") : title;
}

// Everything measured at a point, and its theory, for the point's tooltip.
QString pointTip(const QString& name, const PointResult& r, Parameter x) {
    const double N = std::max(r.point.N, 1);
    QString place = parameterHtml(x, valueOf(r.point, x));
    if (x == Parameter::P)
        if (const auto figure = Theory::bitErrorFigure(r.point.p))
            place = QObject::tr("p = %1 (ошибка бита %2)")
                        .arg(r.point.p)
                        .arg(ChartStyle::figureHtml(QString::fromStdString(*figure)));
    QString note;
    if (Theory::hits(r.point.p) == 0) {
        const auto figure = Theory::bitErrorFigure(r.point.p);
        note = QStringLiteral("<br><i>") +
               (figure ? QObject::tr("При p = %1 генератор не даёт ни одной ошибки (q = 0), хотя "
                                     "таблица соответствия называет %2.")
                             .arg(r.point.p)
                             .arg(ChartStyle::figureHtml(QString::fromStdString(*figure)))
                       : QObject::tr("При p = %1 генератор не даёт ни одной ошибки (q = 0).")
                             .arg(r.point.p)) +
               QStringLiteral("</i>");
    }
    // Every mean and theory to the same five significant digits, every half-width to two; a
    // half-width that is not known (a file without it) is left out rather than shown as 0.
    const auto line = [](const QString& what, double mean, double half, double theory) {
        QString text = what + QStringLiteral(" = ") + ChartStyle::decimal(mean, 5);
        if (std::isfinite(half))
            text += QStringLiteral(" ± ") + ChartStyle::decimal(half, 2);
        else
            text += QObject::tr(" (интервал не известен)");
        return text + QObject::tr(", теория ") + ChartStyle::decimal(theory, 5);
    };
    return QStringLiteral("<b>%1</b>, %2<br>").arg(name, place) +
           line(QStringLiteral("Nres/N"), r.point.N > 0 ? r.Nres.mean / N : 0.0,
                r.point.N > 0 ? r.Nres.ci95 / N : 0.0, r.point.N > 0 ? r.theory.Nres / N : 0.0) +
           QObject::tr(" (± — 95% ДИ)") + QStringLiteral("<br>") +
           line(QStringLiteral("Nres"), r.Nres.mean, r.Nres.ci95, r.theory.Nres) +
           QStringLiteral("<br>") +
           line(QObject::tr("η = N/шаги"), r.throughputMean, r.throughputCi95,
                r.theory.throughput) +
           QStringLiteral("<br>") +
           line(QObject::tr("шагов в среднем"), r.stepsMean, r.stepsCi95, r.theory.steps) +
           QObject::tr("<br>N = %1, прогонов %2").arg(r.point.N).arg(r.runs) + note;
}

// A point of a shown series: the series' place among them and the point's in the series.
// A plot may draw a million points, and may have as many curves as points (x = h while p
// takes a million values), so members and curves are kept small (32-bit places: a series
// holds at most SeriesPlan::kMaxTotalRuns points) and a curve's points are gathered only when
// it is drawn.
struct Member {
    std::uint32_t series = 0;
    std::uint32_t index = 0;
};

// A curve: the members [begin, end) of one series and one key, in point order.
struct Curve {
    std::uint32_t begin = 0, end = 0;
    std::uint32_t colour = 0, style = 0;
};

} // namespace

SeriesChart::SeriesChart(const PlotChoice& choice, QGraphicsItem* parent)
    : QChart(parent), choice_(choice) {
    ChartStyle::prepare(this, QString());
    rebuild();
}

void SeriesChart::setLayoutSize(double width, double height) {
    layoutWidth_ = width;
    layoutHeight_ = height;
    rebuild();
}

void SeriesChart::setFontScale(double scale) {
    fontScale_ = scale;
    QFont title = titleFont();
    title.setPointSizeF(ChartStyle::kTitlePoints * scale);
    setTitleFont(title);
    QFont legendFont = legend()->font();
    legendFont.setPointSizeF(ChartStyle::kLegendPoints * scale);
    legend()->setFont(legendFont);
    rebuild();
}

void SeriesChart::setChoice(const PlotChoice& choice) {
    choice_ = choice;
    rebuild();
}

void SeriesChart::setPoints(const std::vector<PointResult>& points) {
    auto copy = std::make_shared<const ulvamir::PointStore>(points);
    setSeries({ShownSeries{QString(), copy->points()}});
    copied_ = std::move(copy);
}

void SeriesChart::setSeries(const std::vector<ShownSeries>& series) {
    series_ = series;
    copied_.reset();
    rebuild();
}

double SeriesChart::errorChance(std::int32_t p) {
    return Theory::hitChance(p) / 8;
}

QString SeriesChart::numberHtml(double value) {
    if (value == 0 || !std::isfinite(value))
        return QString::number(value);
    const double magnitude = std::abs(value);
    if (magnitude >= 1e-3 && magnitude < 1e4) {
        QString text = QString::number(value, 'g', 4);
        if (!text.contains(QLatin1Char('e'))) // 9999.7 rounds to 1e+04: written as a power
            return text.replace(QLatin1Char('-'), QChar(0x2212))
                .replace(QLatin1Char('.'), QLatin1Char(','));
    }
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    double mantissa = value / std::pow(10.0, exponent);
    if (std::abs(mantissa) >= 9.9995) { // rounds up to the next power
        mantissa /= 10;
        ++exponent;
    }
    QString power = QStringLiteral("10<sup>%1</sup>").arg(exponent);
    power.replace(QLatin1Char('-'), QChar(0x2212));
    if (std::abs(std::abs(mantissa) - 1) < 5e-4)
        return mantissa < 0 ? QChar(0x2212) + power : power;
    QString digits = QString::number(mantissa, 'g', 4);
    digits.replace(QLatin1Char('-'), QChar(0x2212)).replace(QLatin1Char('.'), QLatin1Char(','));
    return digits + QChar(0x00b7) + power;
}

void SeriesChart::rebuild() {
    ChartStyle::clear(this);
    setProperty("hoveredTip", QString());
    const Measure measure = choice_.measure;
    const Parameter xParameter = choice_.x;

    // The curves: one per series and values of the parameters other than x. The values each
    // parameter takes, gathered in vectors, then sorted without repeats (a set would keep a
    // node of its own for each of a million p values).
    std::array<std::vector<std::int32_t>, kParameterCount> values;
    const auto keyOf = [xParameter](const SeriesPoint& point) {
        Key key{};
        for (const Parameter parameter : PlotChoice::kGroups)
            if (parameter != xParameter)
                key[slot(parameter)] = valueOf(point, parameter);
        return key;
    };
    std::size_t total = 0;
    for (const ShownSeries& shown : series_)
        total += shown.points.size();
    std::vector<Member> members;
    members.reserve(total);
    std::set<std::int64_t> runs;
    std::set<std::uint32_t> seeds;
    Extent xs, ys;
    for (std::size_t s = 0; s < series_.size(); ++s) {
        const ulvamir::PointStore::Range& points = series_[s].points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const PointResult& r = points[i];
            for (const Parameter parameter : PlotChoice::kGroups) {
                std::vector<std::int32_t>& seen = values[slot(parameter)];
                const std::int32_t value = valueOf(r.point, parameter);
                if (seen.empty() || seen.back() != value)
                    seen.push_back(value);
            }
            members.push_back({static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(i)});
            runs.insert(r.runs);
            seeds.insert(r.seed);
            xs.add(xValueOf(xParameter, valueOf(r.point, xParameter)));
            const Measured m = measuredOf(r, measure);
            ys.add(m.mean);
            ys.add(m.theory);
        }
    }
    const std::size_t pointCount = members.size();
    const auto pointOf = [this](const Member& m) -> const PointResult& {
        return series_[m.series].points[m.index];
    };
    // Members of one curve side by side, in point order within it. Points in a series' order
    // often are so already (every point on one curve, or the curves' parameter varying
    // slowest), and then need no sorting.
    const auto curveOrder = [&](const Member& a, const Member& b) {
        if (a.series != b.series)
            return a.series < b.series;
        return keyOf(pointOf(a).point) < keyOf(pointOf(b).point);
    };
    if (!std::is_sorted(members.begin(), members.end(), curveOrder))
        std::stable_sort(members.begin(), members.end(), curveOrder);
    const auto sameCurve = [&](const Member& a, const Member& b) {
        return a.series == b.series && keyOf(pointOf(a).point) == keyOf(pointOf(b).point);
    };
    std::size_t curveCount = members.empty() ? 0 : 1;
    for (std::size_t i = 1; i < members.size(); ++i)
        curveCount += !sameCurve(members[i - 1], members[i]);
    for (std::vector<std::int32_t>& list : values) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    const std::vector<std::int32_t>& protocolValues = values[slot(Parameter::Protocol)];
    const double ceiling = ceilingOf(measure, protocolValues);
    // What Nres/N means: re-requests per block for the simulator's protocol, retransmissions
    // per block for the classic ones; said in the axis title, and per curve when both show.
    const std::size_t episodeProtocols = static_cast<std::size_t>(
        std::count_if(protocolValues.begin(), protocolValues.end(),
                      [](std::int32_t p) { return countsEpisodes(protocolAt(p)); }));
    const bool rateMeaningMixed = measure == Measure::Rate && episodeProtocols > 0 &&
                                  episodeProtocols < protocolValues.size();
    std::size_t namedSeries = 0;
    for (const ShownSeries& s : series_)
        namedSeries += !s.points.empty();
    const bool nameSeries = namedSeries > 1;

    // The group: the chosen parameter, else the first that varies.
    std::optional<Parameter> group;
    if (choice_.group && *choice_.group != xParameter && values[slot(*choice_.group)].size() > 1)
        group = choice_.group;
    for (const Parameter parameter : PlotChoice::kParameters)
        if (!group && parameter != xParameter && values[slot(parameter)].size() > 1)
            group = parameter;

    // Colour by the group's value, marker shape and line style by the protocol and the rest.
    const std::size_t protocols = values[slot(Parameter::Protocol)].size();
    const bool styleByProtocol = protocols > 1 && group != Parameter::Protocol;
    // A value's place among the sorted values of its parameter, found by binary search, so
    // that a series of very many points and curves is not walked once per curve.
    const auto placeOf = [&values](Parameter parameter, std::int32_t value) {
        const std::vector<std::int32_t>& list = values[slot(parameter)];
        return static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), value) -
                                        list.begin());
    };
    std::vector<Curve> curves;
    curves.reserve(curveCount);
    std::map<std::pair<std::size_t, Key>, std::size_t> others;
    for (std::size_t begin = 0, end = 0; begin < members.size(); begin = end) {
        const std::size_t series = members[begin].series;
        const Key key = keyOf(pointOf(members[begin]).point);
        for (end = begin + 1; end < members.size() && sameCurve(members[begin], members[end]);
             ++end) {
        }
        Curve curve;
        curve.begin = static_cast<std::uint32_t>(begin);
        curve.end = static_cast<std::uint32_t>(end);
        Key rest = key;
        std::size_t colour = 0;
        if (group) {
            colour = placeOf(*group, key[slot(*group)]);
            rest[slot(*group)] = 0;
        }
        std::size_t protocol = 0;
        if (styleByProtocol) {
            protocol = placeOf(Parameter::Protocol, key[slot(Parameter::Protocol)]);
            rest[slot(Parameter::Protocol)] = 0;
        }
        const std::size_t other =
            others.emplace(std::pair{series, rest}, others.size()).first->second;
        curve.colour = static_cast<std::uint32_t>(group ? colour : other);
        curve.style = static_cast<std::uint32_t>(
            protocol + (styleByProtocol ? protocols : 1) * (group ? other : 0) +
            curve.colour / ChartStyle::kColourCount);
        curves.push_back(curve);
    }
    std::stable_sort(curves.begin(), curves.end(), [](const Curve& a, const Curve& b) {
        return std::tie(a.colour, a.style) < std::tie(b.colour, b.style);
    });

    // The axes.
    logX_ = chooseLog(choice_.xScale, xs);
    logY_ = chooseLog(choice_.yScale, ys);
    const bool xEdge = logX_ && xs.min <= 0;
    const bool yEdge = logY_ && ys.min <= 0;
    const bool isP = xParameter == Parameter::P;
    AxisMap xAxis =
        logX_ ? logRange(xs, INFINITY, xEdge)
              : linearRange(xs, isP ? 0.0 : -INFINITY, INFINITY, isP, false, isP ? 0.0 : 1.0);
    if (!logX_ && xs.empty()) {
        xAxis.lo = 0;
        xAxis.hi = xParameter == Parameter::P ? 0.01 : 10;
    }
    if (logX_ && xs.maxPositive == 0 && xParameter == Parameter::P) {
        xAxis.lo = -5.2;
        xAxis.hi = -1.8;
    }
    const bool fromZero = measure == Measure::Rate;
    AxisMap yAxis =
        logY_ ? logRange(ys, ceiling, yEdge) : linearRange(ys, 0.0, ceiling, fromZero, true, 0.0);

    // How many x labels fit side by side: the plot takes about half the chart's width (the
    // legend and the y axis the rest), a label about the width of «5·10−5» and a gap.
    QFont labelFont;
    labelFont.setPointSizeF(ChartStyle::kLabelPoints * fontScale_);
    const QFontMetricsF metrics(labelFont);
    const double chartWidth = layoutWidth_ > 0     ? layoutWidth_
                              : size().width() > 0 ? size().width()
                                                   : 900.0;
    const double chartHeight = layoutHeight_ > 0     ? layoutHeight_
                               : size().height() > 0 ? size().height()
                                                     : 560.0;
    // A title longer than its axis gives way to its short form, which is never cut.
    QFont axisTitleFont;
    axisTitleFont.setPointSizeF(ChartStyle::kAxisTitlePoints * fontScale_);
    const QFontMetricsF titleMetrics(axisTitleFont);
    const auto fitted = [&](const QString& full, const QString& shorter, double length) {
        return titleMetrics.horizontalAdvance(full) <= length ? full : shorter;
    };
    const double plotWidth = std::max(150.0, chartWidth * 0.5);
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("5·10−5  "));
    const double across = std::max(3.0, plotWidth / labelWidth);
    const std::vector<std::int32_t>& ps = values[slot(Parameter::P)];
    auto* x = categoryAxis(
        xAxis,
        xParameter == Parameter::P ? errorChanceTicks(xAxis, ps, across)
        : logX_                    ? logTicks(xAxis)
                                   : linearTicks(xAxis, std::min(8, int(across))),
        fitted(xTitle(xParameter, logX_),
               xParameter == Parameter::P
                   ? tr("Ошибка бита q/8; p")
                   : PlotChoice::name(xParameter) + (logX_ ? tr(", лог. шкала") : QString()),
               plotWidth),
        fontScale_);
    addAxis(x, Qt::AlignBottom);
    QString yTitle = PlotChoice::title(measure);
    if (measure == Measure::Rate && episodeProtocols == 0 && !protocolValues.empty())
        yTitle = tr("Повторы на блок Nres/N");
    else if (rateMeaningMixed)
        yTitle = tr("Nres/N (* — повторы)");
    if (logY_)
        yTitle += tr(", лог. шкала");
    yTitle = fitted(yTitle,
                    (measure == Measure::Rate && rateMeaningMixed ? tr("Nres/N (*)")
                                                                  : PlotChoice::symbol(measure)) +
                        (logY_ ? tr(", лог. шкала") : QString()),
                    chartHeight * 0.55);
    auto* y = categoryAxis(yAxis, logY_ ? logTicks(yAxis) : linearTicks(yAxis), yTitle, fontScale_);
    addAxis(y, Qt::AlignLeft);

    // The curves, at most kMaxCurves of them, each of at most kMaxPoints points: those of the
    // newest series first (the one just run or opened), the others evenly spread.
    std::vector<std::size_t> shown;
    if (curves.size() <= ChartStyle::kMaxCurves) {
        shown = ChartStyle::spread(curves.size(), ChartStyle::kMaxCurves);
    } else {
        const std::uint32_t newest = members.empty() ? 0 : members.back().series;
        std::vector<std::size_t> older;
        for (std::size_t i = 0; i < curves.size(); ++i)
            (members[curves[i].begin].series == newest ? shown : older).push_back(i);
        if (shown.size() > ChartStyle::kMaxCurves) {
            std::vector<std::size_t> kept;
            for (const std::size_t i : ChartStyle::spread(shown.size(), ChartStyle::kMaxCurves))
                kept.push_back(shown[i]);
            shown = std::move(kept);
        } else if (shown.size() < ChartStyle::kMaxCurves) {
            for (const std::size_t i :
                 ChartStyle::spread(older.size(), ChartStyle::kMaxCurves - shown.size()))
                shown.push_back(older[i]);
            std::sort(shown.begin(), shown.end());
        }
    }
    bool thinned = false, edgeMarks = false;
    bool barsDrawn = false, intervalsKnown = false; // of the points drawn
    const double cap = (xAxis.hi - xAxis.lo) * 0.012;
    for (std::size_t drawn = 0; drawn < shown.size(); ++drawn) {
        const Curve& curve = curves[shown[drawn]];
        const std::size_t seriesIndex = members[curve.begin].series;
        const Key key = keyOf(pointOf(members[curve.begin]).point);
        // The curve's points along x, at most ChartStyle::kMaxPoints of them. Past that, the
        // plot's width is cut into columns and each column keeps its lowest and its highest
        // point, so the thinned curve keeps the shape (spikes and dips) of all of them; one
        // pass, with each point's place reckoned once.
        const std::size_t count = curve.end - curve.begin;
        struct Placed {
            double x, y;
            const PointResult* point;
        };
        const auto placed = [&](std::size_t i) {
            const PointResult& r = pointOf(members[i]);
            return Placed{xValueOf(xParameter, valueOf(r.point, xParameter)),
                          measuredOf(r, measure).mean, &r};
        };
        std::vector<Placed> kept;
        if (count > ChartStyle::kMaxPoints) {
            const std::size_t columns = ChartStyle::kMaxPoints / 2;
            std::vector<Placed> low(columns, Placed{NAN, INFINITY, nullptr});
            std::vector<Placed> high(columns, Placed{NAN, -INFINITY, nullptr});
            const double span = xAxis.hi - xAxis.lo;
            for (std::size_t i = curve.begin; i < curve.end; ++i) {
                const Placed p = placed(i);
                const double at = xAxis.drawn(p.x);
                const auto column = std::min(
                    columns - 1,
                    static_cast<std::size_t>(std::max(0.0, (at - xAxis.lo) / span * columns)));
                if (p.y < low[column].y || !low[column].point)
                    low[column] = p;
                if (p.y > high[column].y || !high[column].point)
                    high[column] = p;
            }
            for (std::size_t c = 0; c < columns; ++c) {
                if (low[c].point)
                    kept.push_back(low[c]);
                if (high[c].point && high[c].point != low[c].point)
                    kept.push_back(high[c]);
            }
            thinned = true;
        } else {
            kept.reserve(count);
            for (std::size_t i = curve.begin; i < curve.end; ++i)
                kept.push_back(placed(i));
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Placed& a, const Placed& b) { return a.x < b.x; });
        std::vector<const PointResult*> points;
        points.reserve(kept.size());
        for (const Placed& p : kept)
            points.push_back(p.point);

        QStringList parts;
        if (nameSeries)
            parts << series_[seriesIndex].name;
        for (const Parameter parameter : PlotChoice::kGroups)
            if (parameter != xParameter && parameter != group && values[slot(parameter)].size() > 1)
                parts << parameterHtml(parameter, key[slot(parameter)]);
        if (group)
            parts << parameterHtml(*group, key[slot(*group)]);
        if (parts.isEmpty())
            for (const Parameter parameter : PlotChoice::kParameters)
                if (parameter != xParameter && parts.isEmpty())
                    parts << parameterHtml(parameter, key[slot(parameter)]);
        // Beside the simulator's protocol, a classic one's name has a star: its Nres/N counts
        // retransmissions (the axis title and the caption say so).
        if (rateMeaningMixed && !countsEpisodes(protocolAt(key[slot(Parameter::Protocol)]))) {
            const QString protocol =
                parameterHtml(Parameter::Protocol, key[slot(Parameter::Protocol)]);
            for (QString& part : parts)
                if (part == protocol)
                    part += QLatin1Char('*');
        }
        const QString name = ChartStyle::withExponents(parts.join(QStringLiteral(", ")),
                                                       ChartStyle::kLegendPoints * fontScale_);
        const QColor colour = ChartStyle::colour(static_cast<int>(curve.colour));
        // Each curve drawn has a marker and a dash of its own, so that it stays apart in grey;
        // with several protocols, a protocol keeps its own in every colour.
        const int style = static_cast<int>(styleByProtocol ? curve.style : drawn);

        auto* theory = ChartStyle::theory(name + tr(", теория"), colour, style);
        auto* measured = ChartStyle::measured(name, colour, style);
        QScatterSeries* edge = nullptr;
        QStringList tips, edgeTips;

        // Theory at every whole x between the curve's ends when they are near, else at the
        // measured points; what the axis cannot show is left out of the line.
        const PointResult& first = *points.front();
        const std::int32_t from = valueOf(first.point, xParameter);
        const std::int32_t to = valueOf(points.back()->point, xParameter);
        const bool dense = xParameter != Parameter::P && to - from <= kDenseSpan;
        const auto theoryAt = [&](SeriesPoint at) {
            const TheoryValues t = at.theory();
            const double tx = xAxis.at(xValueOf(xParameter, valueOf(at, xParameter)));
            const double ty = yAxis.at(theoryOf(t, at.N, measure));
            if (!std::isnan(tx) && !std::isnan(ty))
                theory->append(tx, std::min(ty, yAxis.hi));
        };
        if (dense) {
            for (std::int32_t v = from; v <= to; ++v) {
                SeriesPoint at = first.point;
                switch (xParameter) {
                case Parameter::H:
                    at.h = v;
                    break;
                case Parameter::K:
                    at.k = v;
                    break;
                case Parameter::N:
                    at.N = v;
                    break;
                case Parameter::P:
                case Parameter::Protocol:
                    break;
                }
                theoryAt(at);
            }
        } else {
            for (const PointResult* r : points)
                theoryAt(r->point);
        }

        for (const PointResult* r : points) {
            const Measured m = measuredOf(*r, measure);
            const std::int32_t xv = valueOf(r->point, xParameter);
            const double xc = xAxis.at(xValueOf(xParameter, xv));
            const double yc = yAxis.at(m.mean);
            QString tip = pointTip(name, *r, xParameter);
            if (std::isnan(xc) || std::isnan(yc)) {
                if (!edge)
                    edge = ChartStyle::edgeMark(name + tr(", на краю оси"), colour, style);
                QStringList why;
                if (std::isnan(xc))
                    why << (xParameter == Parameter::P
                                ? tr("p = %1 не даёт ошибок: вероятность ошибки 0").arg(xv)
                                : tr("%1 = 0").arg(PlotChoice::name(xParameter)));
                if (std::isnan(yc))
                    why << tr("%1 = 0").arg(PlotChoice::symbol(measure));
                tip += QStringLiteral("<br><i>") +
                       tr("Нарисовано на краю оси: %1, а на логарифмической шкале нуля нет.")
                           .arg(why.join(QStringLiteral(", "))) +
                       QStringLiteral("</i>");
                edge->append(xAxis.drawn(xValueOf(xParameter, xv)), yAxis.drawn(m.mean));
                edgeTips << tip;
                continue;
            }
            measured->append(xc, std::min(yc, yAxis.hi));
            tips << tip;
            intervalsKnown = intervalsKnown || std::isfinite(m.half);
            if (m.half > 0 && pointCount <= kMaxBars) {
                barsDrawn = true;
                const double low = yAxis.drawn(m.mean - m.half);
                const double high = yAxis.drawn(std::min(m.mean + m.half, ceiling));
                ChartStyle::add(this, ChartStyle::errorBar(colour, xc, low, high, cap), x, y,
                                false);
            }
        }
        ChartStyle::add(this, theory, x, y, false);
        ChartStyle::add(this, measured, x, y, true);
        ChartStyle::attachTooltips(measured, tips);
        QList<QAbstractSeries*> parts3{theory, measured};
        if (edge) {
            ChartStyle::add(this, edge, x, y, false);
            ChartStyle::attachTooltips(edge, edgeTips);
            parts3 << edge;
            edgeMarks = true;
        }
        for (QAbstractSeries* series : parts3) {
            series->setProperty("series", static_cast<int>(seriesIndex));
            for (const Parameter parameter : PlotChoice::kGroups)
                if (parameter != xParameter)
                    series->setProperty(PlotChoice::name(parameter).toLatin1().constData(),
                                        key[slot(parameter)]);
        }
    }
    if (edgeMarks)
        ChartStyle::add(this,
                        ChartStyle::edgeMark(tr("на краю оси: 0"), QColor(0x55, 0x55, 0x55), 0), x,
                        y, true);

    // The title and the caption promise intervals only where they are drawn.
    const QString points = barsDrawn        ? tr("опыт (95% ДИ)")
                           : intervalsKnown ? tr("опыт (95% ДИ в подсказках)")
                                            : tr("опыт");
    // On two lines where one would be cut.
    QFont titleFontNow = titleFont();
    const QString oneLine =
        PlotChoice::title(measure) + QStringLiteral(" — ") + points + tr(" и теория");
    setTitle(ChartStyle::title(
        QFontMetricsF(titleFontNow).horizontalAdvance(oneLine) <= chartWidth - 24
            ? oneLine
            : PlotChoice::title(measure) + QStringLiteral("<br>") + points + tr(" и теория"),
        shown.size(), curves.size(), thinned));

    // The caption: what every point drawn shares.
    QStringList fixed;
    for (const Parameter parameter :
         {Parameter::Protocol, Parameter::K, Parameter::N, Parameter::P, Parameter::H})
        if (parameter != xParameter && values[slot(parameter)].size() == 1)
            fixed << (parameter == Parameter::Protocol ? tr("протокол: %1") : QStringLiteral("%1"))
                         .arg(parameterHtml(parameter, *values[slot(parameter)].begin()));
    const auto joined = [](const auto& set) {
        QStringList texts;
        for (const auto value : set)
            texts << QString::number(value);
        return texts.join(QStringLiteral(", "));
    };
    if (!runs.empty())
        fixed << tr("прогонов на точку %1").arg(joined(runs));
    if (!seeds.empty())
        fixed << tr("первое зерно %1").arg(joined(seeds));
    caption_ =
        fixed.join(QStringLiteral("; ")) + (fixed.isEmpty() ? QString() : QStringLiteral(". ")) +
        (barsDrawn ? tr("Точки — опыт: среднее по прогонам и его 95%-й доверительный "
                        "интервал; ")
         : intervalsKnown
             ? tr("Точки — опыт: среднее по прогонам (95%-е доверительные интервалы — в "
                  "подсказках точек); ")
             : tr("Точки — опыт: среднее по прогонам (интервалов в исходных данных нет); ")) +
        tr("линии — теория (вкладка «Теория»).") +
        (rateMeaningMixed ? tr(" * Nres классических протоколов — повторные передачи "
                               "блоков, их бывает больше одной на блок; у блокировки — "
                               "эпизоды переспроса, не больше одного на блок.")
                          : QString());
}
