// The look shared by the lab's plots: colours, fonts, error bars and point tooltips.
#include "ChartStyle.h"

#include <QAbstractAxis>
#include <QChart>
#include <QCursor>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QObject>
#include <QPen>
#include <QScatterSeries>
#include <QToolTip>
#include <algorithm>
#include <cmath>

// Any index works, negatives included: the double modulo maps -1 to ((-1 % 10) + 10) % 10 = 9, the
// last colour, and 10 back to the first.
QColor ChartStyle::colour(int index) {
    // Colours of well apart hues whose greys differ too (the first five by at least 36 of
    // 255), so that a figure printed in black and white keeps the first curves apart by
    // shade as well as by marker and dash.
    static const QColor colours[] = {QColor(0x00, 0x72, 0xb2), QColor(0xe6, 0x9f, 0x00),
                                     QColor(0x00, 0x00, 0x00), QColor(0xd5, 0x5e, 0x00),
                                     QColor(0xb8, 0xe1, 0x86), QColor(0x00, 0x9e, 0x73),
                                     QColor(0xcc, 0x79, 0xa7), QColor(0xa5, 0x00, 0x26),
                                     QColor(0x56, 0xb4, 0xe9), QColor(0x76, 0x2a, 0x83)};
    // Ties the table's length to kColourCount, so a colour added without changing the constant
    // fails to compile.
    static_assert(std::size(colours) == kColourCount);
    return colours[((index % kColourCount) + kColourCount) % kColourCount];
}

namespace {

QScatterSeries::MarkerShape shapeOf(int style) {
    static const QScatterSeries::MarkerShape shapes[] = {
        QScatterSeries::MarkerShapeCircle,   QScatterSeries::MarkerShapeRectangle,
        QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle,
        QScatterSeries::MarkerShapeStar,     QScatterSeries::MarkerShapePentagon};
    const int count = static_cast<int>(std::size(shapes));
    return shapes[((style % count) + count) % count];
}

// Style s has shape s mod 6 and line style (s + s / 6) mod 5: the pairs of the first 30 styles
// all differ, and so do the line styles of styles ten apart (a colour's next curve).
Qt::PenStyle lineStyle(int style) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    const int count = static_cast<int>(std::size(styles));
    // Adding style / 6 shifts the dash once every six styles: styles 0 and 6 are both circles, but
    // 6 gives index 7 and 7 mod 5 = 2, a dotted line against a solid one.
    const int index = style + style / 6;
    return styles[((index % count) + count) % count];
}

} // namespace

void ChartStyle::prepare(QChart* chart, const QString& title, double scale) {
    // Set first, since applying a theme overwrites earlier customizations and would undo the
    // settings below.
    chart->setTheme(QChart::ChartThemeLight);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(8, 8, 8, 8));
    QFont titleFont = chart->titleFont();
    // Every point size is multiplied by scale, so one factor grows or shrinks all the text of a
    // figure together.
    titleFont.setPointSizeF(kTitlePoints * scale);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(title);
    chart->legend()->hide();
}

void ChartStyle::prepareAxis(QAbstractAxis* axis, const QString& title, double scale) {
    QFont titleFont = axis->titleFont();
    titleFont.setPointSizeF(kAxisTitlePoints * scale);
    titleFont.setBold(false);
    axis->setTitleFont(titleFont);
    axis->setTitleText(title);
    QFont labelsFont = axis->labelsFont();
    labelsFont.setPointSizeF(kLabelPoints * scale);
    axis->setLabelsFont(labelsFont);
    QPen grid = axis->gridLinePen();
    grid.setColor(QColor(0xdd, 0xdd, 0xdd));
    axis->setGridLinePen(grid);
}

QScatterSeries* ChartStyle::measured(const QString& name, const QColor& colour, int style) {
    auto* series = new QScatterSeries;
    series->setName(name);
    // The role property marks the kind of series; theory, edgeMark and errorBar set their own
    // values.
    series->setProperty("role", QStringLiteral("measured"));
    series->setMarkerShape(shapeOf(style));
    series->setMarkerSize(kMarkerSize);
    series->setColor(colour);
    // darker(140) gives about 1/1.4 of the colour's brightness, so a filled marker keeps a visible
    // outline.
    series->setBorderColor(colour.darker(140));
    return series;
}

QLineSeries* ChartStyle::theory(const QString& name, const QColor& colour, int style) {
    auto* series = new QLineSeries;
    series->setName(name);
    series->setProperty("role", QStringLiteral("theory"));
    series->setPen(theoryPen(colour, style));
    return series;
}

QPen ChartStyle::theoryPen(const QColor& colour, int style) {
    QPen pen(colour);
    pen.setWidthF(1.8);
    pen.setStyle(lineStyle(style));
    return pen;
}

int ChartStyle::markerShape(int style) {
    return static_cast<int>(shapeOf(style));
}

QPainterPath ChartStyle::markerPath(int style, double size) {
    // The shapes Qt Charts draws for a scatter series' markers, of the same size.
    const double r = size / 2;
    // Corners run clockwise from straight up: x is sin and y is -cos because y grows downwards.
    // With inner above 0 the count doubles and every odd point sits at inner times the radius, so
    // the star's five corners give ten points alternating between r and 0.45 r.
    const auto polygon = [r](int corners, double turn, double inner) {
        QPolygonF points;
        const int count = inner > 0 ? corners * 2 : corners;
        for (int i = 0; i < count; ++i) {
            const double radius = inner > 0 && i % 2 ? r * inner : r;
            const double angle = turn + 2 * M_PI * i / count;
            points << QPointF(radius * std::sin(angle), -radius * std::cos(angle));
        }
        QPainterPath path;
        path.addPolygon(points);
        path.closeSubpath();
        return path;
    };
    QPainterPath path;
    switch (shapeOf(style)) {
    case QScatterSeries::MarkerShapeCircle:
        path.addEllipse(QPointF(0, 0), r, r);
        return path;
    case QScatterSeries::MarkerShapeRectangle:
        path.addRect(QRectF(-r, -r, size, size));
        return path;
    case QScatterSeries::MarkerShapeTriangle:
        return polygon(3, 0, 0);
    // Four corners starting at the top give a diamond, the square turned by 45 degrees.
    case QScatterSeries::MarkerShapeRotatedRectangle:
        return polygon(4, 0, 0);
    case QScatterSeries::MarkerShapeStar:
        return polygon(5, 0, 0.45);
    case QScatterSeries::MarkerShapePentagon:
        return polygon(5, 0, 0);
    default:
        path.addEllipse(QPointF(0, 0), r, r);
        return path;
    }
}

// A hollow marker: white fill inside a 2.2-wide border of the curve's colour, at kEdgeMarkerSize.
QScatterSeries* ChartStyle::edgeMark(const QString& name, const QColor& colour, int style) {
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setProperty("role", QStringLiteral("edge"));
    series->setMarkerShape(shapeOf(style));
    series->setMarkerSize(kEdgeMarkerSize);
    series->setColor(Qt::white);
    QPen border(colour);
    border.setWidthF(2.2);
    series->setPen(border);
    return series;
}

QLineSeries* ChartStyle::errorBar(const QColor& colour, double x, double low, double high,
                                  double halfWidth) {
    auto* series = new QLineSeries;
    series->setProperty("role", QStringLiteral("errorBar"));
    QPen pen(colour);
    pen.setWidthF(1.4);
    series->setPen(pen);
    // One polyline draws the whole bar: the lower cap left to right, back to the centre, up to
    // high, then the upper cap from its left end to its right; retraced segments lie over
    // themselves, so it reads as an I.
    series->append({{x - halfWidth, low},
                    {x + halfWidth, low},
                    {x, low},
                    {x, high},
                    {x - halfWidth, high},
                    {x + halfWidth, high}});
    return series;
}

void ChartStyle::attachTooltips(QScatterSeries* series, const QStringList& texts) {
    series->setProperty("tips", texts);
    // The series is the connection's context, so the connection ends when the series is destroyed
    // and the captured pointer is never used after that.
    QObject::connect(
        series, &QScatterSeries::hovered, series, [series, texts](const QPointF& at, bool entered) {
            QChart* chart = series->chart();
            // Leaving the point clears the chart's hoveredTip property and hides the tip; a series
            // not in a chart has a null chart, hence the test.
            if (!entered) {
                if (chart)
                    chart->setProperty("hoveredTip", QString());
                QToolTip::hideText();
                return;
            }
            const QList<QPointF> points = series->points();
            int nearest = -1;
            double best = 0;
            // The hover position is in data values, so the nearest point is chosen by distance in
            // data units, not pixels; points past the end of texts are never chosen, and an empty
            // list shows nothing.
            for (int i = 0; i < points.size() && i < texts.size(); ++i) {
                const double distance = std::hypot(points[i].x() - at.x(), points[i].y() - at.y());
                if (nearest < 0 || distance < best) {
                    nearest = i;
                    best = distance;
                }
            }
            if (nearest < 0)
                return;
            if (chart)
                chart->setProperty("hoveredTip", texts[nearest]);
            showTip(texts[nearest]);
        });
}

void ChartStyle::showTip(const QString& text) {
    // Shown for as long as the mouse rests on the point; leaving the point hides it.
    constexpr int kForAnHour = 3600 * 1000;
    // With no widget and an empty rect the tip is tied to no area and stays until hideText or an
    // hour passes.
    QToolTip::showText(QCursor::pos(), text, nullptr, QRect(), kForAnHour);
}

// The series joins the chart before its axes are attached, as attachAxis needs; the axes must
// already be on the chart.
void ChartStyle::add(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

void ChartStyle::clear(QChart* chart) {
    // removeAllSeries deletes the series, but removeAxis hands each axis back to the caller, hence
    // the explicit delete.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

QString ChartStyle::decimal(double value, int significant) {
    if (!std::isfinite(value))
        return QStringLiteral("—");
    // Digits after the comma so that `significant` digits show, none past the units.
    const int magnitude =
        value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(value))));
    // Decimals are significant - 1 - magnitude, clamped to 0..15: 0.012345 at 3 significant has
    // magnitude -2, so 4 decimals and "0.0123"; 1234.56 has magnitude 3 and gets 0 decimals,
    // "1235".
    const int decimals = std::clamp(significant - 1 - magnitude, 0, 15);
    QString text = QString::number(value, 'f', decimals);
    // Trailing zeros and a bare point go: 0.5 at 3 significant prints "0.500" and becomes "0.5".
    if (decimals > 0 && text.contains(QLatin1Char('.'))) { // no trailing zeros
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative rounds to zero: -1e-20 at 3 significant prints with the 15-decimal cap as
    // -0.000…, is stripped to "-0", and shows as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // The hyphen becomes the minus sign U+2212 and the point the locale's decimal point, a comma
    // in Russian.
    return text.replace(QLatin1Char('-'), QChar(0x2212))
        .replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString ChartStyle::withExponents(const QString& html, double pointSize) {
    if (!html.contains(QLatin1String("<sup>")))
        return html;
    // Every superscript in the text gets one explicit size, pointSize x kExponentShare x 1.5,
    // written with two decimals; text without sup is returned unchanged above.
    const QString asked = QString::number(pointSize * kExponentShare * 1.5, 'f', 2);
    QString result = html;
    result.replace(QLatin1String("<sup>"),
                   QStringLiteral("<sup><span style=\"font-size:%1pt\">").arg(asked));
    result.replace(QLatin1String("</sup>"), QLatin1String("</span></sup>"));
    return result;
}

QString ChartStyle::figureText(const QString& figure) {
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text = figure;
    // A star becomes a middle dot, U+00B7.
    text.replace(QLatin1Char('*'), QChar(0x00b7));
    // Only the first caret counts: all after it becomes the exponent and the caret is dropped, so
    // "2*10^-5" reads "2·10⁻⁵"; characters other than digits and minus stay as they are.
    const qsizetype caret = text.indexOf(QLatin1Char('^'));
    if (caret < 0)
        return text;
    QString exponent;
    for (const QChar c : text.mid(caret + 1))
        exponent += c == QLatin1Char('-') ? QChar(0x207b)
                    : c.isDigit()         ? superscripts[c.digitValue()]
                                          : c;
    return text.left(caret) + exponent;
}

QLocale ChartStyle::numberLocale() {
    // The window's language chose the default locale: the decimal comma in Russian, the
    // point in English.
    QLocale locale;
    // No group separators, so 12345 stays one run of digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString ChartStyle::title(const QString& base, std::size_t shown, std::size_t count, bool thinned) {
    QStringList notes;
    // A note appears only when curves are hidden or points thinned; the count of curves goes
    // through the plural form %n with the genitive disambiguation.
    if (shown < count)
        notes << QObject::tr("показаны %1 из %2")
                     .arg(shown)
                     .arg(QObject::tr("%n кривых", "genitive", static_cast<int>(count)));
    if (thinned)
        notes << QObject::tr("точки прорежены: у каждой кривой не больше %1, в каждом столбце "
                             "ширины — самая низкая и самая высокая")
                     .arg(kMaxPoints);
    // The note on a line of its own, so that a long title never cuts it off.
    return notes.isEmpty() ? base
                           : base + QStringLiteral("<br><small>(") +
                                 notes.join(QStringLiteral("; ")) + QStringLiteral(")</small>");
}
