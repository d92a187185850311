// A plot of one measure of the series' points against one parameter: draws a PlotLayout
// with Qt Charts, with the plot's titles, caption and tooltips.
#include "SeriesChart.h"

#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <algorithm>
#include <cmath>

#include "BackgroundPriority.h"
#include "ChartStyle.h"
#include "Theory.h"

using ulvamir::PointResult;
using ulvamir::Theory;
using Measure = PlotChoice::Measure;
using Parameter = PlotChoice::Parameter;
using RateMeaning = PlotLayout::RateMeaning;

namespace {

QCategoryAxis* categoryAxis(const PlotLayout::Axis& axis, const QString& title, double scale) {
    auto* result = new QCategoryAxis;
    ChartStyle::prepareAxis(result, title, scale);
    const double points = ChartStyle::kLabelPoints * scale;
    result->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    result->setRange(axis.lo, axis.hi);
    // A label sits at the end of its category; the first category starts a hair before the
    // axis, so that a label at the very start shows too.
    const double hair = (axis.hi - axis.lo) * 1e-9;
    result->setStartValue(axis.lo - hair);
    for (const PlotLayout::Tick& tick : axis.ticks)
        if (tick.at >= axis.lo - hair && tick.at <= axis.hi + hair)
            result->append(ChartStyle::withExponents(tick.label, points),
                           std::clamp(tick.at, axis.lo, axis.hi));
    return result;
}

QString xTitle(Parameter parameter, bool log) {
    if (parameter == Parameter::P)
        return SeriesChart::tr("Вероятность ошибки бита q/8 и параметр p");
    QString title = PlotChoice::title(parameter);
    return log ? title + SeriesChart::tr(", лог. шкала") : title;
}

// Everything measured at a point, and its theory, for the point's tooltip.
QString pointTip(const QString& name, const PointResult& r, Parameter x) {
    const double N = std::max(r.point.N, 1);
    QString place = PlotLayout::parameterHtml(x, PlotLayout::valueOf(r.point, x));
    if (x == Parameter::P)
        if (const auto figure = Theory::bitErrorFigure(r.point.p))
            place = SeriesChart::tr("p = %1 (ошибка бита %2)")
                        .arg(r.point.p)
                        .arg(PlotLayout::figureHtml(QString::fromStdString(*figure)));
    QString note;
    if (Theory::hits(r.point.p) == 0) {
        const auto figure = Theory::bitErrorFigure(r.point.p);
        note =
            QStringLiteral("<br><i>") +
            (figure ? SeriesChart::tr("При p = %1 генератор не даёт ни одной ошибки (q = 0), хотя "
                                      "таблица соответствия называет %2.")
                          .arg(r.point.p)
                          .arg(PlotLayout::figureHtml(QString::fromStdString(*figure)))
                    : SeriesChart::tr("При p = %1 генератор не даёт ни одной ошибки (q = 0).")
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
            text += SeriesChart::tr(" (интервал не известен)");
        return text + SeriesChart::tr(", теория ") + ChartStyle::decimal(theory, 5);
    };
    return QStringLiteral("<b>%1</b>, %2<br>").arg(name, place) +
           line(QStringLiteral("Nres/N"), r.point.N > 0 ? r.Nres.mean / N : 0.0,
                r.point.N > 0 ? r.Nres.ci95 / N : 0.0, r.point.N > 0 ? r.theory.Nres / N : 0.0) +
           SeriesChart::tr(" (± — 95% ДИ)") + QStringLiteral("<br>") +
           line(QStringLiteral("Nres"), r.Nres.mean, r.Nres.ci95, r.theory.Nres) +
           QStringLiteral("<br>") +
           line(SeriesChart::tr("η = N/шаги"), r.throughputMean, r.throughputCi95,
                r.theory.throughput) +
           QStringLiteral("<br>") +
           line(SeriesChart::tr("шагов в среднем"), r.stepsMean, r.stepsCi95, r.theory.steps) +
           SeriesChart::tr("<br>N = %1, прогонов %2").arg(r.point.N).arg(r.runs) + note;
}

} // namespace

SeriesChart::SeriesChart(const PlotChoice& choice, QGraphicsItem* parent)
    : QChart(parent), choice_(choice) {
    pool_.setMaxThreadCount(1);
    ChartStyle::prepare(this, QString());
    rebuild();
}

SeriesChart::~SeriesChart() {
    ++*wanted_;
    pool_.waitForDone();
}

bool SeriesChart::supersede() {
    ++*wanted_;
    const bool was = pending_;
    pending_ = false;
    return was;
}

void SeriesChart::requestSeries(const std::vector<ShownSeries>& series) {
    series_ = series;
    const std::uint64_t number = ++*wanted_;
    pending_ = true;
    pool_.start(
        [this, wanted = wanted_, number, choice = choice_, series, across = labelsAcross()] {
            BackgroundPriority::applyToThisThread(); // the window first
            const auto superseded = [&] { return wanted->load() != number; };
            if (superseded())
                return;
            auto layout = std::make_shared<const PlotLayout>(choice, series, across, superseded);
            if (layout->stopped())
                return;
            // The chart outlives this job (its destructor waits for it); a call still queued
            // when the chart goes is dropped with it.
            QMetaObject::invokeMethod(
                this,
                [this, layout, series, number] {
                    if (wanted_->load() != number)
                        return;
                    pending_ = false;
                    draw(*layout, series);
                    emit drawn();
                },
                Qt::QueuedConnection);
        });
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
    setSeries({ShownSeries{QString(), copy->points(), copy}});
}

void SeriesChart::setSeries(const std::vector<ShownSeries>& series) {
    series_ = series;
    rebuild();
}

double SeriesChart::chartWidth() const {
    return layoutWidth_ > 0 ? layoutWidth_ : size().width() > 0 ? size().width() : 900.0;
}

double SeriesChart::chartHeight() const {
    return layoutHeight_ > 0 ? layoutHeight_ : size().height() > 0 ? size().height() : 560.0;
}

double SeriesChart::plotWidth() const {
    // The plot takes about half the chart's width, the legend and the y axis the rest.
    return std::max(150.0, chartWidth() * 0.5);
}

double SeriesChart::labelsAcross() const {
    // A label about the width of «5·10−5» and a gap.
    QFont labelFont;
    labelFont.setPointSizeF(ChartStyle::kLabelPoints * fontScale_);
    const double labelWidth =
        QFontMetricsF(labelFont).horizontalAdvance(QStringLiteral("5·10−5  "));
    return std::max(3.0, plotWidth() / labelWidth);
}

void SeriesChart::rebuild() {
    const bool superseded = supersede();
    draw(PlotLayout(choice_, series_, labelsAcross()), series_);
    if (superseded)
        emit drawn();
}

void SeriesChart::draw(const PlotLayout& layout, const std::vector<ShownSeries>& series) {
    ChartStyle::clear(this);
    setProperty("hoveredTip", QString());
    layout_ = layout;
    layoutSeries_ = series;
    const Measure measure = layout.choice().measure;
    const Parameter xParameter = layout.choice().x;
    logX_ = layout.x().log;
    logY_ = layout.y().log;
    const RateMeaning meaning = layout.rateMeaning();
    const bool mixed = meaning == RateMeaning::Mixed;

    // The axes' titles; a title longer than its axis gives way to its short form, which is
    // never cut.
    QFont axisTitleFont;
    axisTitleFont.setPointSizeF(ChartStyle::kAxisTitlePoints * fontScale_);
    const QFontMetricsF titleMetrics(axisTitleFont);
    const auto fitted = [&](const QString& full, const QString& shorter, double length) {
        return titleMetrics.horizontalAdvance(full) <= length ? full : shorter;
    };
    const QString logNote = tr(", лог. шкала");
    auto* x = categoryAxis(layout.x(),
                           fitted(xTitle(xParameter, logX_),
                                  xParameter == Parameter::P ? tr("Ошибка бита q/8; p")
                                                             : PlotChoice::symbol(xParameter) +
                                                                   (logX_ ? logNote : QString()),
                                  plotWidth()),
                           fontScale_);
    addAxis(x, Qt::AlignBottom);
    QString yTitle = PlotChoice::title(measure);
    if (meaning == RateMeaning::Retransmissions)
        yTitle = tr("Повторы на блок Nres/N");
    else if (mixed)
        yTitle = tr("Nres/N (* — повторы)");
    if (logY_)
        yTitle += logNote;
    yTitle = fitted(yTitle,
                    (mixed ? tr("Nres/N (*)") : PlotChoice::symbol(measure)) +
                        (logY_ ? logNote : QString()),
                    chartHeight() * 0.55);
    auto* y = categoryAxis(layout.y(), yTitle, fontScale_);
    addAxis(y, Qt::AlignLeft);

    const double legendPoints = ChartStyle::kLegendPoints * fontScale_;
    const std::vector<Parameter>& groups = PlotChoice::groups();
    for (const PlotLayout::Curve& curve : layout.curves()) {
        const QString name = ChartStyle::withExponents(curve.name, legendPoints);
        const QColor colour = ChartStyle::colour(curve.colour);
        auto* theory = ChartStyle::theory(name + tr(", теория"), colour, curve.style);
        auto* measured = ChartStyle::measured(name, colour, curve.style);
        for (const PlotLayout::XY& at : curve.theory)
            theory->append(at.x, at.y);
        QStringList tips;
        for (const PlotLayout::Mark& mark : curve.measured) {
            measured->append(mark.x, mark.y);
            tips << pointTip(name, *mark.point, xParameter);
        }
        for (const PlotLayout::Bar& bar : curve.bars)
            ChartStyle::add(this,
                            ChartStyle::errorBar(colour, bar.x, bar.low, bar.high, layout.barCap()),
                            x, y, false);
        ChartStyle::add(this, theory, x, y, false);
        ChartStyle::add(this, measured, x, y, true);
        ChartStyle::attachTooltips(measured, tips);
        QList<QAbstractSeries*> parts{theory, measured};
        if (!curve.edge.empty()) {
            auto* edge = ChartStyle::edgeMark(name + tr(", на краю оси"), colour, curve.style);
            QStringList edgeTips;
            for (const PlotLayout::Mark& mark : curve.edge) {
                edge->append(mark.x, mark.y);
                const std::int32_t xv = PlotLayout::valueOf(mark.point->point, xParameter);
                QStringList why;
                if (mark.xOff)
                    why << (xParameter == Parameter::P
                                ? tr("p = %1 не даёт ошибок: вероятность ошибки 0").arg(xv)
                                : tr("%1 = 0").arg(PlotChoice::symbol(xParameter)));
                if (mark.yOff)
                    why << tr("%1 = 0").arg(PlotChoice::symbol(measure));
                edgeTips << pointTip(name, *mark.point, xParameter) + QStringLiteral("<br><i>") +
                                tr("Нарисовано на краю оси: %1, а на логарифмической шкале "
                                   "нуля нет.")
                                    .arg(why.join(QStringLiteral(", "))) +
                                QStringLiteral("</i>");
            }
            ChartStyle::add(this, edge, x, y, false);
            ChartStyle::attachTooltips(edge, edgeTips);
            parts << edge;
        }
        for (QAbstractSeries* series : parts) {
            series->setProperty("series", static_cast<int>(curve.series));
            for (std::size_t i = 0; i < groups.size() && i < curve.key.size(); ++i)
                if (groups[i] != xParameter)
                    series->setProperty(PlotChoice::name(groups[i]).toLatin1().constData(),
                                        curve.key[i]);
        }
    }
    if (layout.edgeMarks())
        ChartStyle::add(this,
                        ChartStyle::edgeMark(tr("на краю оси: 0"), QColor(0x55, 0x55, 0x55), 0), x,
                        y, true);

    // The title and the caption promise intervals only where they are drawn.
    const QString points = layout.barsDrawn()        ? tr("опыт (95% ДИ)")
                           : layout.intervalsKnown() ? tr("опыт (95% ДИ в подсказках)")
                                                     : tr("опыт");
    // On two lines where one would be cut.
    const QString oneLine =
        PlotChoice::title(measure) + QStringLiteral(" — ") + points + tr(" и теория");
    setTitle(ChartStyle::title(
        QFontMetricsF(titleFont()).horizontalAdvance(oneLine) <= chartWidth() - 24
            ? oneLine
            : PlotChoice::title(measure) + QStringLiteral("<br>") + points + tr(" и теория"),
        layout.curves().size(), layout.curveCount(), layout.thinned()));

    // The caption: what every point drawn shares.
    QStringList fixed;
    for (const auto& [parameter, text] : layout.fixed())
        fixed << (parameter == Parameter::Protocol ? tr("протокол: %1").arg(text) : text);
    const auto joined = [](const auto& values) {
        QStringList texts;
        for (const auto value : values)
            texts << QString::number(value);
        return texts.join(QStringLiteral(", "));
    };
    if (!layout.runs().empty())
        fixed << tr("прогонов на точку %1").arg(joined(layout.runs()));
    if (!layout.seeds().empty())
        fixed << tr("первое зерно %1").arg(joined(layout.seeds()));
    caption_ =
        fixed.join(QStringLiteral("; ")) + (fixed.isEmpty() ? QString() : QStringLiteral(". ")) +
        (layout.barsDrawn()
             ? tr("Точки — опыт: среднее по прогонам и его 95%-й доверительный интервал; ")
         : layout.intervalsKnown()
             ? tr("Точки — опыт: среднее по прогонам (95%-е доверительные интервалы — в "
                  "подсказках точек); ")
             : tr("Точки — опыт: среднее по прогонам (интервалов в исходных данных нет); ")) +
        tr("линии — теория (вкладка «Теория»).") +
        (mixed ? tr(" * Nres классических протоколов — повторные передачи блоков, их бывает "
                    "больше одной на блок; у блокировки — эпизоды переспроса, не больше одного "
                    "на блок.")
               : QString());
}
