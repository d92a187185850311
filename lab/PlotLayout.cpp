// What a plot of series points draws, as plain data: curves, axes, ticks, marks and legend.
#include "PlotLayout.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "ExperimentTexts.h"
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

// Theory is drawn at every whole value of x between a curve's ends when they are at most this
// far apart, else at the measured values.
constexpr std::int32_t kDenseSpan = 400;

// A point's value of every parameter a curve may be told apart by, in groups() order; the
// protocols' own parameters beyond the first few are not told apart (the registry has one).
constexpr std::size_t kMostGroups = 8;
using Key = std::array<std::int32_t, kMostGroups>;

std::size_t slot(Parameter parameter) {
    return static_cast<std::size_t>(parameter);
}

const std::vector<Parameter>& groups() {
    static const std::vector<Parameter> list = [] {
        std::vector<Parameter> all = PlotChoice::groups();
        if (all.size() > kMostGroups)
            all.resize(kMostGroups);
        return all;
    }();
    return list;
}

// A protocol's place in the registry, its value as a parameter.
std::int32_t protocolIndex(const ulvamir::Protocol* protocol) {
    const auto all = ulvamir::ProtocolRegistry::all();
    return static_cast<std::int32_t>(std::find(all.begin(), all.end(), protocol) - all.begin());
}

const ulvamir::Protocol& protocolAt(std::int32_t index) {
    return *ulvamir::ProtocolRegistry::all()[static_cast<std::size_t>(index)];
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
        // A half-width not known (NaN: a file without it) stays NaN: no bar, and the texts
        // say no interval is known.
        return {r.throughputMean, r.throughputCi95, r.theory.throughput};
    case Measure::Steps:
        return {r.stepsMean, r.stepsCi95, r.theory.steps};
    }
    return {};
}

double xValueOf(Parameter parameter, std::int32_t value) {
    return parameter == Parameter::P ? PlotLayout::errorChance(value) : double(value);
}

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
PlotLayout::Axis linearRange(const Extent& extent, double floor, double ceiling, bool fromZero,
                             bool rounded, double minStep) {
    PlotLayout::Axis axis;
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
PlotLayout::Axis logRange(const Extent& extent, double ceiling, bool edgeMarks) {
    PlotLayout::Axis axis;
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

using Tick = PlotLayout::Tick;

std::vector<Tick> linearTicks(const PlotLayout::Axis& axis, int most = 8) {
    std::vector<Tick> ticks;
    const double step = std::max(axis.minStep, niceStep(axis.hi - axis.lo, most));
    for (double v = std::ceil(axis.lo / step - 1e-9) * step; v <= axis.hi + step * 1e-9; v += step)
        ticks.push_back({v, PlotLayout::numberHtml(std::abs(v) < step * 1e-9 ? 0.0 : v)});
    return ticks;
}

std::vector<Tick> logTicks(const PlotLayout::Axis& axis) {
    std::vector<Tick> ticks;
    if (axis.hi - axis.lo < 1) {
        // Within a decade, round values at their places: 0.5, 0.6 ... 1.
        const double from = std::pow(10.0, axis.lo), to = std::pow(10.0, axis.hi);
        const double step = niceStep(to - from, 6);
        for (double v = std::ceil(from / step - 1e-9) * step; v <= to * (1 + 1e-9); v += step)
            if (v > 0)
                ticks.push_back({std::log10(v), PlotLayout::numberHtml(v)});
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
                ticks.push_back({at, PlotLayout::numberHtml(factor * std::pow(10.0, decade))});
        }
    return ticks;
}

QString figureOf(std::int32_t p) {
    return PlotLayout::figureHtml(QString::fromStdString(*Theory::bitErrorFigure(p)));
}

// The labels of p's axis: as many as fit without crowding (`across` labels side by side), the
// offered powers of ten first, then the other offered figures, then the other p values.
std::vector<Tick> errorChanceTicks(const PlotLayout::Axis& axis,
                                   const std::vector<std::int32_t>& ps, double across) {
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
        place(axis.at(PlotLayout::errorChance(p)), figureOf(p) + QStringLiteral("<br>%1").arg(p));
    };
    for (const std::int32_t p : Theory::kOfferedP)
        if (Theory::bitErrorFigure(p)->rfind("10^", 0) == 0)
            offered(p);
    for (const std::int32_t p : Theory::kOfferedP)
        offered(p);
    for (const std::int32_t p : ps)
        if (!Theory::bitErrorFigure(p))
            place(axis.at(PlotLayout::errorChance(p)), QStringLiteral("<br>%1").arg(p));
    // The p values that give no error at all, at the edge strip where their points are drawn:
    // a few are named; of many, the first and the last (a label stays short).
    if (!std::isnan(axis.edge)) {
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

// A point of a shown series: the series' place among them and the point's in the series.
// A plot may draw a million points, and may have as many curves as points (x = h while p
// takes a million values), so members and curves are kept small (32-bit places: a series
// holds at most SeriesPlan::kMaxTotalRuns points) and a curve's points are gathered only when
// it is drawn.
struct Member {
    std::uint32_t series = 0;
    std::uint32_t index = 0;
};

// A curve before it is drawn: the members [begin, end) of one series and one key.
struct Span {
    std::uint32_t begin = 0, end = 0;
    std::uint32_t colour = 0, style = 0;
};

} // namespace

double PlotLayout::Axis::at(double value) const {
    if (!log)
        return value;
    return value > 0 ? std::log10(value) : std::nan("");
}

double PlotLayout::Axis::drawn(double value) const {
    // Marks stay wholly inside the plot, as no reader of SVG has to clip them.
    const double c = at(value);
    if (std::isnan(c))
        return std::isnan(edge) ? lo : edge;
    return std::clamp(c, lo, hi);
}

std::int32_t PlotLayout::valueOf(const SeriesPoint& point, Parameter parameter) {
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
    if (const ulvamir::ProtocolParameter* own = PlotChoice::own(parameter))
        if (const std::int32_t* value = point.value(*own))
            return *value;
    return kNone;
}

QString PlotLayout::parameterHtml(Parameter parameter, std::int32_t value) {
    if (value == kNone)
        return {};
    if (parameter == Parameter::Protocol) {
        // The name without its note in brackets: "Name (note)" is "Name".
        const QString name = ExperimentTexts::protocol(protocolAt(value).nameRu);
        const qsizetype bracket = name.indexOf(QStringLiteral(" ("));
        return bracket > 0 ? name.left(bracket) : name;
    }
    QString text = PlotChoice::symbol(parameter) + QStringLiteral(" = ") + QString::number(value);
    if (parameter == Parameter::P && Theory::bitErrorFigure(value))
        text += QStringLiteral(" (%1)").arg(figureOf(value));
    return text;
}

double PlotLayout::errorChance(std::int32_t p) {
    return Theory::hitChance(p) / 8;
}

QString PlotLayout::numberHtml(double value) {
    if (value == 0 || !std::isfinite(value))
        return QString::number(value);
    const double magnitude = std::abs(value);
    if (magnitude >= 1e-3 && magnitude < 1e4) {
        QString text = QString::number(value, 'g', 4);
        if (!text.contains(QLatin1Char('e'))) // 9999.7 rounds to 1e+04: written as a power
            return text.replace(QLatin1Char('-'), QChar(0x2212))
                .replace(QLatin1Char('.'), QLocale().decimalPoint());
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
    digits.replace(QLatin1Char('-'), QChar(0x2212))
        .replace(QLatin1Char('.'), QLocale().decimalPoint());
    return digits + QChar(0x00b7) + power;
}

QString PlotLayout::figureHtml(const QString& figure) {
    // "10^-3" -> 10<sup>−3</sup>, "5*10^-4" -> 5·10<sup>−4</sup>
    QString html = figure;
    html.replace(QLatin1Char('*'), QChar(0x00b7));
    const qsizetype caret = html.indexOf(QLatin1Char('^'));
    if (caret < 0)
        return html;
    QString exponent = html.mid(caret + 1);
    exponent.replace(QLatin1Char('-'), QChar(0x2212));
    return html.left(caret) + QStringLiteral("<sup>") + exponent + QStringLiteral("</sup>");
}

std::vector<std::size_t> PlotLayout::spread(std::size_t count, std::size_t most) {
    std::vector<std::size_t> shown;
    if (count <= most) {
        for (std::size_t i = 0; i < count; ++i)
            shown.push_back(i);
        return shown;
    }
    if (most == 1)
        shown.push_back(count - 1);
    if (most <= 1)
        return shown;
    for (std::size_t i = 0; i < most; ++i)
        shown.push_back(i * (count - 1) / (most - 1));
    return shown;
}

PlotLayout::PlotLayout(const PlotChoice& choice, const std::vector<ShownSeries>& series,
                       double across, const Stop& stop)
    : choice_(choice) {
    // Whether to give up: asked every few thousand points, so that a newer layout waits
    // milliseconds at most.
    std::size_t steps = 0;
    const auto giveUp = [&] {
        if (!stop || ++steps % 4096 != 0 || !stop())
            return false;
        stopped_ = true;
        return true;
    };
    const Measure measure = choice.measure;
    const Parameter xParameter = choice.x;
    const std::vector<Parameter>& all = groups();

    // The curves: one per series and values of the parameters other than x. The values each
    // parameter takes, gathered in vectors, then sorted without repeats (a set would keep a
    // node of its own for each of a million p values).
    std::array<std::vector<std::int32_t>, kMostGroups> values;
    const auto keyOf = [&all, xParameter](const SeriesPoint& point) {
        Key key{};
        for (const Parameter parameter : all)
            if (parameter != xParameter)
                key[slot(parameter)] = valueOf(point, parameter);
        return key;
    };
    std::size_t total = 0;
    for (const ShownSeries& shown : series)
        total += shown.points.size();
    std::vector<Member> members;
    members.reserve(total);
    std::set<std::int64_t> runs;
    std::set<std::uint32_t> seeds;
    Extent xs, ys;
    for (std::size_t s = 0; s < series.size(); ++s) {
        const ulvamir::PointStore::Range& points = series[s].points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (giveUp())
                return;
            const PointResult& r = points[i];
            const std::int32_t xv = valueOf(r.point, xParameter);
            if (xv == kNone)
                continue; // a point of a protocol without the x parameter has no place
            for (const Parameter parameter : all) {
                std::vector<std::int32_t>& seen = values[slot(parameter)];
                const std::int32_t value = valueOf(r.point, parameter);
                if (seen.empty() || seen.back() != value)
                    seen.push_back(value);
            }
            members.push_back({static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(i)});
            runs.insert(r.runs);
            seeds.insert(r.seed);
            xs.add(xValueOf(xParameter, xv));
            const Measured m = measuredOf(r, measure);
            ys.add(m.mean);
            ys.add(m.theory);
        }
    }
    pointCount_ = members.size();
    runs_.assign(runs.begin(), runs.end());
    seeds_.assign(seeds.begin(), seeds.end());
    const auto pointOf = [&series](const Member& m) -> const PointResult& {
        return series[m.series].points[m.index];
    };
    // Members of one curve side by side, in point order within it. Points in a series' order
    // often are so already (every point on one curve, or the curves' parameter varying
    // slowest), and then need no sorting.
    const auto curveOrder = [&](const Member& a, const Member& b) {
        if (a.series != b.series)
            return a.series < b.series;
        return keyOf(pointOf(a).point) < keyOf(pointOf(b).point);
    };
    if (!std::is_sorted(members.begin(), members.end(), curveOrder)) {
        if (stop && stop()) {
            stopped_ = true;
            return;
        }
        std::stable_sort(members.begin(), members.end(), curveOrder);
    }
    const auto sameCurve = [&](const Member& a, const Member& b) {
        return a.series == b.series && keyOf(pointOf(a).point) == keyOf(pointOf(b).point);
    };
    for (std::vector<std::int32_t>& list : values) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    const std::vector<std::int32_t>& protocolValues = values[slot(Parameter::Protocol)];
    const double ceiling = ceilingOf(measure, protocolValues);
    const std::size_t episodeProtocols = static_cast<std::size_t>(
        std::count_if(protocolValues.begin(), protocolValues.end(),
                      [](std::int32_t p) { return countsEpisodes(protocolAt(p)); }));
    if (measure == Measure::Rate && !protocolValues.empty())
        rateMeaning_ = episodeProtocols == protocolValues.size() ? RateMeaning::Episodes
                       : episodeProtocols == 0                   ? RateMeaning::Retransmissions
                                                                 : RateMeaning::Mixed;
    std::size_t namedSeries = 0;
    for (const ShownSeries& s : series)
        namedSeries += !s.points.empty();
    const bool nameSeries = namedSeries > 1;

    // The group: the chosen parameter, else the first that varies.
    std::optional<Parameter> group;
    if (choice.group && *choice.group != xParameter && slot(*choice.group) < kMostGroups &&
        values[slot(*choice.group)].size() > 1)
        group = choice.group;
    for (const Parameter parameter : PlotChoice::kParameters)
        if (!group && parameter != xParameter && values[slot(parameter)].size() > 1)
            group = parameter;

    // Colour by the group's value, marker shape and line style by the protocol and the rest.
    const std::size_t protocols = protocolValues.size();
    const bool styleByProtocol = protocols > 1 && group != Parameter::Protocol;
    // A value's place among the sorted values of its parameter, found by binary search, so
    // that a series of very many points and curves is not walked once per curve.
    const auto placeOf = [&values](Parameter parameter, std::int32_t value) {
        const std::vector<std::int32_t>& list = values[slot(parameter)];
        return static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), value) -
                                        list.begin());
    };
    std::vector<Span> spans;
    std::map<std::tuple<std::size_t, std::size_t, Key>, std::size_t> others;
    std::map<std::size_t, std::size_t> othersOf; // per protocol's place
    for (std::size_t begin = 0, end = 0; begin < members.size(); begin = end) {
        const std::size_t seriesIndex = members[begin].series;
        const Key key = keyOf(pointOf(members[begin]).point);
        for (end = begin + 1; end < members.size() && sameCurve(members[begin], members[end]);
             ++end) {
            if (giveUp())
                return;
        }
        Span span;
        span.begin = static_cast<std::uint32_t>(begin);
        span.end = static_cast<std::uint32_t>(end);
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
        // The curve's place among those of its series and protocol that share its colour
        // key: counted per protocol, as a protocol's own parameters are part of the rest.
        const auto [found, added] =
            others.emplace(std::tuple{seriesIndex, protocol, rest}, othersOf[protocol]);
        if (added)
            ++othersOf[protocol];
        const std::size_t other = found->second;
        span.colour = static_cast<std::uint32_t>(group ? colour : other);
        span.style = static_cast<std::uint32_t>(
            protocol + (styleByProtocol ? protocols : 1) * (group ? other : 0) +
            span.colour / kColourCount);
        spans.push_back(span);
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return std::tie(a.colour, a.style) < std::tie(b.colour, b.style);
    });
    curveCount_ = spans.size();

    // The axes.
    const bool logX = chooseLog(choice.xScale, xs);
    const bool logY = chooseLog(choice.yScale, ys);
    const bool isP = xParameter == Parameter::P;
    x_ = logX ? logRange(xs, INFINITY, xs.min <= 0)
              : linearRange(xs, isP ? 0.0 : -INFINITY, INFINITY, isP, false, isP ? 0.0 : 1.0);
    if (!logX && xs.empty()) {
        x_.lo = 0;
        x_.hi = isP ? 0.01 : 10;
    }
    if (logX && xs.maxPositive == 0 && isP) {
        x_.lo = -5.2;
        x_.hi = -1.8;
    }
    y_ = logY ? logRange(ys, ceiling, ys.min <= 0)
              : linearRange(ys, 0.0, ceiling, measure == Measure::Rate, true, 0.0);
    x_.ticks = isP    ? errorChanceTicks(x_, values[slot(Parameter::P)], across)
               : logX ? logTicks(x_)
                      : linearTicks(x_, std::min(8, static_cast<int>(across)));
    y_.ticks = logY ? logTicks(y_) : linearTicks(y_);

    // The curves drawn, at most kMaxCurves of them: those of the newest series first (the one
    // just run or opened), the others evenly spread.
    std::vector<std::size_t> shown;
    if (spans.size() <= kMaxCurves) {
        shown = spread(spans.size(), kMaxCurves);
    } else {
        const std::uint32_t newest = members.empty() ? 0 : members.back().series;
        std::vector<std::size_t> older;
        for (std::size_t i = 0; i < spans.size(); ++i)
            (members[spans[i].begin].series == newest ? shown : older).push_back(i);
        if (shown.size() > kMaxCurves) {
            std::vector<std::size_t> kept;
            for (const std::size_t i : spread(shown.size(), kMaxCurves))
                kept.push_back(shown[i]);
            shown = std::move(kept);
        } else if (shown.size() < kMaxCurves) {
            for (const std::size_t i : spread(older.size(), kMaxCurves - shown.size()))
                shown.push_back(older[i]);
            std::sort(shown.begin(), shown.end());
        }
    }
    barCap_ = (x_.hi - x_.lo) * 0.012;
    for (std::size_t drawn = 0; drawn < shown.size(); ++drawn) {
        const Span& span = spans[shown[drawn]];
        const Key key = keyOf(pointOf(members[span.begin]).point);
        Curve curve;
        curve.series = members[span.begin].series;
        for (const Parameter parameter : all)
            curve.key.push_back(parameter == xParameter ? kNone : key[slot(parameter)]);
        curve.colour = static_cast<int>(span.colour);
        // Each curve drawn has a style of its own, so that it stays apart in grey; with
        // several protocols, a protocol keeps its own in every colour.
        curve.style = static_cast<int>(styleByProtocol ? span.style : drawn);

        // The curve's points along x, at most kMaxPoints of them. Past that, the plot's width
        // is cut into columns and each column keeps its lowest and its highest point, so the
        // thinned curve keeps the shape (spikes and dips) of all of them; one pass, with each
        // point's place reckoned once.
        const std::size_t count = span.end - span.begin;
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
        if (count > kMaxPoints) {
            // Two points per column, and the curve's two ends, so that it spans its whole
            // range even where it is flat.
            const std::size_t columns = kMaxPoints / 2 - 1;
            std::vector<Placed> low(columns, Placed{NAN, INFINITY, nullptr});
            std::vector<Placed> high(columns, Placed{NAN, -INFINITY, nullptr});
            double leftAt = INFINITY, rightAt = -INFINITY;
            std::size_t left = span.begin, right = span.begin; // members at the two ends
            const double width = x_.hi - x_.lo;
            for (std::size_t i = span.begin; i < span.end; ++i) {
                if (giveUp())
                    return;
                const Placed p = placed(i);
                const double at = x_.drawn(p.x);
                const auto column = std::min(
                    columns - 1,
                    static_cast<std::size_t>(std::max(0.0, (at - x_.lo) / width * columns)));
                if (p.y < low[column].y || !low[column].point)
                    low[column] = p;
                if (p.y > high[column].y || !high[column].point)
                    high[column] = p;
                if (at < leftAt) {
                    leftAt = at;
                    left = i;
                }
                if (at >= rightAt) {
                    rightAt = at;
                    right = i;
                }
            }
            for (std::size_t c = 0; c < columns; ++c) {
                if (low[c].point)
                    kept.push_back(low[c]);
                if (high[c].point && high[c].point != low[c].point)
                    kept.push_back(high[c]);
            }
            for (const std::size_t end : {left, right}) {
                const Placed p = placed(end);
                if (std::none_of(kept.begin(), kept.end(),
                                 [&](const Placed& k) { return k.point == p.point; }))
                    kept.push_back(p);
            }
            thinned_ = true;
        } else {
            kept.reserve(count);
            for (std::size_t i = span.begin; i < span.end; ++i)
                kept.push_back(placed(i));
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Placed& a, const Placed& b) { return a.x < b.x; });

        // The name: the series' (when several are shown), then every other parameter that
        // varies, the group's last; at least one parameter.
        QStringList parts;
        if (nameSeries)
            parts << series[curve.series].name;
        const auto add = [&](Parameter parameter) {
            const QString text = parameterHtml(parameter, key[slot(parameter)]);
            if (!text.isEmpty())
                parts << text;
        };
        for (const Parameter parameter : all)
            if (parameter != xParameter && parameter != group && values[slot(parameter)].size() > 1)
                add(parameter);
        if (group)
            add(*group);
        if (parts.isEmpty())
            for (const Parameter parameter : PlotChoice::kParameters)
                if (parameter != xParameter && parts.isEmpty())
                    add(parameter);
        // Beside the simulator's protocol, a classic one's name is starred: its Nres/N counts
        // retransmissions.
        if (rateMeaning_ == RateMeaning::Mixed &&
            !countsEpisodes(protocolAt(key[slot(Parameter::Protocol)]))) {
            curve.starred = true;
            const QString protocol =
                parameterHtml(Parameter::Protocol, key[slot(Parameter::Protocol)]);
            for (QString& part : parts)
                if (part == protocol)
                    part += QLatin1Char('*');
        }
        curve.name = parts.join(QStringLiteral(", "));

        // Theory at every whole x between the curve's ends when they are near, else at the
        // measured points; what the axis cannot show is left out of the line.
        const PointResult& first = *kept.front().point;
        const std::int32_t from = valueOf(first.point, xParameter);
        const std::int32_t to = valueOf(kept.back().point->point, xParameter);
        const bool dense = !isP && to - from <= kDenseSpan;
        const auto theoryAt = [&](const SeriesPoint& at) {
            const TheoryValues t = at.theory();
            const double tx = x_.at(xValueOf(xParameter, valueOf(at, xParameter)));
            const double ty = y_.at(theoryOf(t, at.N, measure));
            if (!std::isnan(tx) && !std::isnan(ty))
                curve.theory.push_back({tx, std::min(ty, y_.hi)});
        };
        if (dense) {
            const ulvamir::ProtocolParameter* own = PlotChoice::own(xParameter);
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
                if (own)
                    if (std::int32_t* value = at.value(*own))
                        *value = v;
                theoryAt(at);
            }
        } else {
            for (const Placed& p : kept)
                theoryAt(p.point->point);
        }

        for (const Placed& p : kept) {
            const Measured m = measuredOf(*p.point, measure);
            const double xc = x_.at(p.x);
            const double yc = y_.at(m.mean);
            if (std::isnan(xc) || std::isnan(yc)) {
                curve.edge.push_back(
                    {x_.drawn(p.x), y_.drawn(m.mean), p.point, std::isnan(xc), std::isnan(yc)});
                edgeMarks_ = true;
                continue;
            }
            curve.measured.push_back({xc, std::min(yc, y_.hi), p.point});
            intervalsKnown_ = intervalsKnown_ || std::isfinite(m.half);
            if (m.half > 0 && pointCount_ <= kMaxBars) {
                barsDrawn_ = true;
                curve.bars.push_back(
                    {xc, y_.drawn(m.mean - m.half), y_.drawn(std::min(m.mean + m.half, ceiling))});
            }
        }
        curves_.push_back(std::move(curve));
    }

    // What every point drawn shares.
    std::vector<Parameter> captionOrder{Parameter::Protocol, Parameter::K, Parameter::N,
                                        Parameter::P, Parameter::H};
    for (const Parameter parameter : all)
        if (PlotChoice::own(parameter))
            captionOrder.push_back(parameter);
    for (const Parameter parameter : captionOrder)
        if (parameter != xParameter && values[slot(parameter)].size() == 1) {
            const QString text = parameterHtml(parameter, values[slot(parameter)].front());
            if (!text.isEmpty())
                fixed_.emplace_back(parameter, text);
        }
}

std::vector<PlotLayout::LegendRow> PlotLayout::legendRows() const {
    std::vector<LegendRow> rows;
    for (std::size_t i = 0; i < curves_.size(); ++i)
        rows.push_back({LegendRow::Kind::Curve, i, 0});
    if (edgeMarks_)
        rows.push_back({LegendRow::Kind::Edge, 0, 0});
    return rows;
}

PlotLayout::TitleFit
PlotLayout::fitTitle(std::size_t wordings, double length, double wantedPoints, double minPoints,
                     const std::function<double(std::size_t wording, double points)>& measure) {
    if (wordings == 0)
        return {0, wantedPoints, false};
    const double least = std::min(minPoints, wantedPoints);
    if (measure(0, wantedPoints) <= length)
        return {0, wantedPoints, true};
    // A shorter wording, each at the largest size it fits at, before a shorter one still.
    for (std::size_t wording = std::min<std::size_t>(1, wordings - 1); wording < wordings;
         ++wording)
        for (double points = wantedPoints;; points = std::max(least, points - 0.5)) {
            if (measure(wording, points) <= length)
                return {wording, points, true};
            if (points <= least)
                break;
        }
    return {wordings - 1, least, false};
}

PlotLayout::LegendFit PlotLayout::fitLegend(const std::vector<LegendRow>& rows,
                                            const LegendSpace& space) {
    // The rows put column by column, at most perColumn in each, at a font size; true when
    // they fit the room's width at their own widths, else each column is cut to the room.
    const auto arrange = [&space](const std::vector<LegendRow>& list, double points,
                                  std::size_t perColumn, LegendFit& fit) {
        fit = LegendFit{};
        fit.points = points;
        const double gap =
            space.wantedPoints > 0 ? space.columnGap * points / space.wantedPoints : 0;
        double natural = 0;
        std::size_t tallest = 0;
        for (std::size_t i = 0; i < list.size(); i += perColumn) {
            const auto end =
                list.begin() + static_cast<std::ptrdiff_t>(std::min(i + perColumn, list.size()));
            std::vector<LegendRow> column(list.begin() + static_cast<std::ptrdiff_t>(i), end);
            double width = 0;
            for (const LegendRow& row : column)
                width = std::max(width, space.rowWidth(row, points));
            const double between = fit.columns.empty() ? 0 : gap;
            natural += width + between;
            fit.columnWidths.push_back(std::min(width, space.width));
            fit.width += fit.columnWidths.back() + between;
            tallest = std::max(tallest, column.size());
            fit.columns.push_back(std::move(column));
        }
        fit.height = static_cast<double>(tallest) * space.rowHeight(points);
        return natural <= space.width;
    };
    const auto ceilDiv = [](std::size_t a, std::size_t b) { return (a + b - 1) / b; };
    const auto rowsPerColumn = [&](double points) {
        const double height = space.rowHeight(points);
        return height > 0 ? std::max<std::size_t>(
                                1, static_cast<std::size_t>(std::floor(space.height / height)))
                          : rows.size();
    };

    LegendFit fit;
    if (rows.empty())
        return fit;
    // Every row, at the largest size from the wanted one down to the least, by half points,
    // in as few columns as the height allows, balanced.
    const double least = std::min(space.minPoints, space.wantedPoints);
    std::vector<double> sizes;
    for (double points = space.wantedPoints; points > least + 1e-9; points -= 0.5)
        sizes.push_back(points);
    sizes.push_back(least);
    for (const double points : sizes) {
        const std::size_t most = rowsPerColumn(points);
        const std::size_t columns = ceilDiv(rows.size(), most);
        if (arrange(rows, points, ceilDiv(rows.size(), columns), fit))
            return fit;
    }

    // Too many at the least size: the curves that fit, the edge mark's row, and a row telling
    // how many curves are left out; in as many full columns as the width takes, at least one.
    std::vector<LegendRow> curves, tail;
    for (const LegendRow& row : rows)
        (row.kind == LegendRow::Kind::Curve ? curves : tail).push_back(row);
    const std::size_t most = rowsPerColumn(least);
    for (std::size_t columns = ceilDiv(rows.size(), most); columns >= 1; --columns) {
        const std::size_t room = columns * most;
        const std::size_t shown = std::min(
            curves.size(), room > tail.size() + 1 ? room - tail.size() - 1 : std::size_t(0));
        std::vector<LegendRow> list(curves.begin(),
                                    curves.begin() + static_cast<std::ptrdiff_t>(shown));
        list.insert(list.end(), tail.begin(), tail.end());
        if (shown < curves.size())
            list.push_back({LegendRow::Kind::More, 0, curves.size() - shown});
        if (arrange(list, least, most, fit) || columns == 1)
            break;
    }
    return fit;
}
