// A plot of one measure of the series' points against one parameter: draws a PlotLayout
// with Qt Charts, with the plot's titles, caption and tooltips.
#include "SeriesChart.h"

#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QTextBlock>
#include <QTextDocument>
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

// Rich text with its exponents as superscript characters ("10<sup>−3</sup>" is "10⁻³"), so
// that its plain text still reads right.
QString superscriptText(const QString& html) {
    static const QRegularExpression exponent(QStringLiteral("<sup>(.*?)</sup>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString result;
    qsizetype from = 0;
    for (auto match = exponent.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        result += html.mid(from, m.capturedStart() - from);
        QString inner = m.captured(1);
        inner.remove(tag);
        for (const QChar c : inner)
            result += c.isDigit()                                   ? digits[c.digitValue()]
                      : c == QChar(0x2212) || c == QLatin1Char('-') ? QChar(0x207b)
                                                                    : c;
        from = m.capturedEnd();
    }
    return result + html.mid(from);
}

// A document's text, its superscript runs as superscript characters.
QString plainText(const QTextDocument& document) {
    QString result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            result += QLatin1Char('\n');
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QString text = part.text();
            result += part.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript
                          ? superscriptText(QStringLiteral("<sup>%1</sup>").arg(text))
                          : text;
        }
    }
    return result;
}

} // namespace

SeriesChart::SeriesChart(const PlotChoice& choice, QGraphicsItem* parent)
    : QChart(parent), choice_(choice) {
    pool_.setMaxThreadCount(1);
    ChartStyle::prepare(this, QString());
    // The legend follows the plot: inside it, in its corner; outside, from its top.
    // The axes' titles follow the plot's size, and the legend the plot: inside it, in its
    // corner; outside, from its top.
    connect(this, &QChart::plotAreaChanged, this, [this] {
        fitAxisTitles();
        placeLegend();
    });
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

    // The axes' titles, the whole wording first and shorter ones after it; fitAxisTitles
    // picks the one that fits.
    const QString logNote = tr(", лог. шкала");
    xTitles_ = {xTitle(xParameter, logX_)};
    if (xParameter == Parameter::P)
        xTitles_ << tr("Ошибка бита q/8; p") << QStringLiteral("q/8; p");
    else if (logX_)
        xTitles_ << PlotChoice::symbol(xParameter) + logNote << PlotChoice::symbol(xParameter);
    else
        xTitles_ << PlotChoice::symbol(xParameter);
    auto* x = categoryAxis(layout.x(), xTitles_.front(), fontScale_);
    addAxis(x, Qt::AlignBottom);
    QString yTitle = PlotChoice::title(measure);
    if (meaning == RateMeaning::Retransmissions)
        yTitle = tr("Повторы на блок Nres/N");
    else if (mixed)
        yTitle = tr("Nres/N (* — повторы)");
    const QString ySymbol = mixed ? tr("Nres/N (*)") : PlotChoice::symbol(measure);
    yTitles_ = {logY_ ? yTitle + logNote : yTitle};
    if (logY_)
        yTitles_ << ySymbol + logNote;
    yTitles_ << ySymbol;
    auto* y = categoryAxis(layout.y(), yTitles_.front(), fontScale_);
    addAxis(y, Qt::AlignLeft);
    fitAxisTitles();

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
                            x, y);
        ChartStyle::add(this, theory, x, y);
        ChartStyle::add(this, measured, x, y);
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
            ChartStyle::add(this, edge, x, y);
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
    // Qt Charts' own legend only keeps the room of ours: none of its markers shows.
    for (QLegendMarker* marker : legend()->markers())
        marker->setVisible(false);
    placeLegend();
}

void SeriesChart::setLegendInside(bool inside) {
    legendInside_ = inside;
    placeLegend();
}

void SeriesChart::layOut(const QSizeF& size) {
    setGeometry(QRectF(QPointF(0, 0), size));
    layout()->activate();
    // The legend for this size; then the plot, in the room the legend leaves; then the axes'
    // titles for the plot's length, and the plot once more beside them.
    placeLegend();
    layout()->activate();
    fitAxisTitles();
    layout()->activate();
}

void SeriesChart::fitAxisTitles() {
    const bool laidOut = size().width() > 0 && size().height() > 0 && !plotArea().isEmpty();
    // Qt Charts cuts a title a little before the axis' full length.
    constexpr double kSlack = 4;
    const auto fit = [this](Qt::Orientation orientation, const QStringList& wordings,
                            double length) {
        QAbstractAxis* axis = axes(orientation).value(0);
        if (!axis || wordings.isEmpty())
            return;
        QFont font = axis->titleFont();
        const PlotLayout::TitleFit chosen = PlotLayout::fitTitle(
            std::size_t(wordings.size()), length - kSlack,
            ChartStyle::kAxisTitlePoints * fontScale_, ChartStyle::kLeastPoints,
            [&](std::size_t wording, double points) {
                QFont at = font;
                at.setPointSizeF(points);
                return QFontMetricsF(at).horizontalAdvance(wordings[qsizetype(wording)]);
            });
        font.setPointSizeF(chosen.points);
        if (axis->titleFont() != font)
            axis->setTitleFont(font);
        axis->setTitleText(wordings[qsizetype(chosen.wording)]);
    };
    fit(Qt::Horizontal, xTitles_, laidOut ? plotArea().width() : plotWidth());
    fit(Qt::Vertical, yTitles_, laidOut ? plotArea().height() : chartHeight() * 0.55);
}

void SeriesChart::placeLegend() {
    // The plot as Qt Charts last laid it out; a chart never laid out (no size yet) has a
    // plot of about the usual proportions. Outside, Qt Charts' own legend, empty, keeps the
    // legend's room right of the plot, so the plot and the axes are laid out beside it and the
    // title keeps the whole width.
    const bool sized = size().width() > 0 && size().height() > 0;
    const double width = sized ? size().width() : chartWidth();
    const double height = sized ? size().height() : chartHeight();
    const std::vector<PlotLayout::LegendRow> rows = layout_.legendRows();
    QRectF plot = plotArea();
    if (!sized || plot.isEmpty())
        plot = QRectF(70, 50, width * 0.55, height - 120);

    // Nothing to do when what the legend depends on is as it was (a drawing of a growing
    // series with the same curves, the plot laid out anew beside an unchanged legend).
    QStringList key{QString::number(legendInside_), QString::number(fontScale_),
                    QString::number(width), QString::number(height), QString::number(plot.top())};
    if (legendInside_)
        key << QString::number(plot.left()) << QString::number(plot.width())
            << QString::number(plot.height());
    for (const PlotLayout::LegendRow& row : rows) {
        key << QString::number(int(row.kind));
        if (row.kind == PlotLayout::LegendRow::Kind::Curve) {
            const PlotLayout::Curve& curve = layout_.curves()[row.curve];
            key << curve.name << QString::number(curve.colour) << QString::number(curve.style);
        }
    }
    if (legendBox_ && key == legendKey_)
        return;
    legendKey_ = key;
    delete legendBox_;
    legendBox_ = nullptr;
    legendItems_.clear();
    legendPoints_ = 0;
    QLegend* room = legend();
    if (rows.empty() || legendInside_) {
        room->setVisible(false);
        if (rows.empty())
            return;
    }

    // The rows' sizes: a sample (the line with the marker on it), a gap, the name.
    const double wanted = ChartStyle::kLegendPoints * fontScale_;
    const auto fontAt = [this](double points) {
        QFont font = titleFont();
        font.setBold(false);
        font.setPointSizeF(points);
        return font;
    };
    const auto sampleWidth = [](double points) { return 30 * points / ChartStyle::kLegendPoints; };
    const auto gapWidth = [](double points) { return 6 * points / ChartStyle::kLegendPoints; };
    const auto html = [&](const PlotLayout::LegendRow& row, double points) {
        switch (row.kind) {
        case PlotLayout::LegendRow::Kind::Curve:
            return ChartStyle::withExponents(layout_.curves()[row.curve].name, points);
        case PlotLayout::LegendRow::Kind::Edge:
            return tr("на краю оси: 0");
        case PlotLayout::LegendRow::Kind::More:
            break;
        }
        return tr("… и ещё %1").arg(row.more);
    };
    // Measured once per text and size (a legend is fitted at several sizes, and laid out
    // again on every resize).
    const auto textSize = [&](const QString& text, double points) {
        const QString asked = QString::number(points) + QLatin1Char('|') + text;
        if (const auto found = textSizes_.constFind(asked); found != textSizes_.cend())
            return *found;
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(fontAt(points));
        document.setHtml(text);
        const QSizeF size(document.idealWidth(), document.size().height());
        if (textSizes_.size() > 1000)
            textSizes_.clear();
        textSizes_.insert(asked, size);
        return size;
    };
    PlotLayout::LegendSpace space;
    space.wantedPoints = wanted;
    space.minPoints = ChartStyle::kLeastPoints;
    space.columnGap = 12 * fontScale_;
    space.rowHeight = [&](double points) {
        // A line of text with an exponent, or a marker, whichever is taller, and a little air.
        return std::max(
                   textSize(ChartStyle::withExponents(QStringLiteral("Xg10<sup>−3</sup>"), points),
                            points)
                       .height(),
                   ChartStyle::kEdgeMarkerSize) +
               2;
    };
    space.rowWidth = [&](const PlotLayout::LegendRow& row, double points) {
        return sampleWidth(points) + gapWidth(points) + textSize(html(row, points), points).width();
    };
    constexpr double kPad = 4;
    if (legendInside_) {
        // In the plot's upper right corner, leaving most of the plot in sight.
        space.width = plot.width() * 0.6 - 2 * kPad;
        space.height = plot.height() * 0.6 - 2 * kPad;
    } else {
        // Right of the plot, from its top to the chart's foot, taking at most three eighths
        // of the chart's width.
        space.width = width * 0.375 - 2 * kPad;
        space.height = height - plot.top() - margins().bottom() - 2 * kPad;
    }
    const PlotLayout::LegendFit fit = PlotLayout::fitLegend(rows, space);
    if (fit.columns.empty())
        return;
    legendPoints_ = fit.points;
    const QSizeF box(fit.width + 2 * kPad, fit.height + 2 * kPad);
    QPointF at;
    if (legendInside_) {
        at = QPointF(plot.right() - box.width() - 4, plot.top() + 4);
    } else {
        at = QPointF(width - margins().right() - box.width(), plot.top());
        room->setAlignment(Qt::AlignRight);
        room->setBackgroundVisible(false);
        if (!room->isVisible() || room->minimumWidth() != box.width()) {
            room->setMinimumWidth(box.width());
            room->setMaximumWidth(box.width());
            room->setVisible(true);
            // Qt Charts places its legend itself: the chart's layout is told of the change.
            layout()->invalidate();
        }
    }

    legendBox_ = new QGraphicsRectItem(QRectF(QPointF(0, 0), box), this);
    legendBox_->setPos(at);
    legendBox_->setZValue(10); // above the plot's curves
    if (legendInside_) {
        legendBox_->setBrush(QColor(255, 255, 255, 230));
        legendBox_->setPen(QPen(QColor(0xbb, 0xbb, 0xbb)));
    } else {
        legendBox_->setBrush(Qt::NoBrush);
        legendBox_->setPen(Qt::NoPen);
    }
    const QFont font = fontAt(fit.points);
    const double rowHeight = space.rowHeight(fit.points);
    const double sample = sampleWidth(fit.points), gap = gapWidth(fit.points);
    const double columnGap = space.columnGap * fit.points / space.wantedPoints;
    double left = kPad;
    for (std::size_t c = 0; c < fit.columns.size(); ++c) {
        double top = kPad;
        for (const PlotLayout::LegendRow& row : fit.columns[c]) {
            LegendItems items;
            const double middle = top + rowHeight / 2;
            if (row.kind == PlotLayout::LegendRow::Kind::Curve) {
                const PlotLayout::Curve& curve = layout_.curves()[row.curve];
                const QColor colour = ChartStyle::colour(curve.colour);
                items.line = new QGraphicsLineItem(left, middle, left + sample, middle, legendBox_);
                items.line->setPen(ChartStyle::theoryPen(colour, curve.style));
                items.marker = new QGraphicsPathItem(
                    ChartStyle::markerPath(curve.style, ChartStyle::kMarkerSize), legendBox_);
                items.marker->setBrush(colour);
                items.marker->setPen(QPen(colour.darker(140)));
                items.marker->setData(0, ChartStyle::markerShape(curve.style));
            } else if (row.kind == PlotLayout::LegendRow::Kind::Edge) {
                items.marker = new QGraphicsPathItem(
                    ChartStyle::markerPath(0, ChartStyle::kEdgeMarkerSize), legendBox_);
                items.marker->setBrush(Qt::white);
                QPen border(QColor(0x55, 0x55, 0x55));
                border.setWidthF(2.2);
                items.marker->setPen(border);
                items.marker->setData(0, ChartStyle::markerShape(0));
            }
            if (items.marker)
                items.marker->setPos(left + sample / 2, middle);

            items.text = new QGraphicsTextItem(legendBox_);
            items.text->document()->setDocumentMargin(0);
            items.text->setFont(font);
            items.text->setDefaultTextColor(Qt::black);
            const QString text = html(row, fit.points);
            const double room = fit.columnWidths[c] - sample - gap;
            if (textSize(text, fit.points).width() <= room + 0.5) {
                items.text->setHtml(text);
            } else {
                // Wider than the room at the least size: cut in the middle, so that the
                // parameters at its end that tell the curves apart stay; whole in its tooltip.
                QTextDocument whole;
                whole.setHtml(superscriptText(text));
                const QString plain = whole.toPlainText();
                items.text->setPlainText(
                    QFontMetricsF(font).elidedText(plain, Qt::ElideMiddle, std::max(room, 0.0)));
                items.text->setToolTip(plain);
            }
            items.text->setPos(left + sample + gap,
                               middle - items.text->boundingRect().height() / 2);
            legendItems_.push_back(items);
            top += rowHeight;
        }
        left += fit.columnWidths[c] + columnGap;
    }
}

std::vector<SeriesChart::LegendEntry> SeriesChart::legendEntries() const {
    std::vector<LegendEntry> entries;
    for (const LegendItems& items : legendItems_) {
        LegendEntry entry;
        entry.text = plainText(*items.text->document());
        entry.box = mapRectFromItem(items.text, items.text->boundingRect());
        if (items.line) {
            entry.line = items.line->pen();
            entry.box |= mapRectFromItem(items.line, items.line->boundingRect());
        }
        if (items.marker) {
            entry.marker = items.marker->data(0).toInt();
            entry.fill = items.marker->brush().color();
            entry.outline = items.marker->pen().color();
            entry.box |= mapRectFromItem(items.marker, items.marker->boundingRect());
        }
        entries.push_back(entry);
    }
    return entries;
}

QRectF SeriesChart::legendRect() const {
    return legendBox_ ? mapRectFromItem(legendBox_, legendBox_->rect()) : QRectF();
}
