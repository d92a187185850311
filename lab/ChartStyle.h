// The look shared by the lab's plots: colours, fonts, error bars and point tooltips.
#pragma once

#include <QColor>
#include <QLocale>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <utility>
#include <vector>

#include "PlotLayout.h"

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QLineSeries;
class QScatterSeries;

// Series carry a "role" property, "measured", "theory" or "errorBar", so the plots' users
// (the tests among them) can tell them apart without relying on their order.
class ChartStyle {
public:
    // Ten colours; each curve of a plot also has a marker shape and a line style of its own
    // (six shapes and five styles give 30 pairs), so that curves stay apart in grey.
    static constexpr int kColourCount = PlotLayout::kColourCount;
    static QColor colour(int index);
    // The sizes of the plots' texts in points, at a font scale of 1; exponents are drawn at
    // kExponentShare of the text they belong to. At a figure's printed size every text is
    // 8 pt or more.
    static constexpr double kTitlePoints = 11, kAxisTitlePoints = 10, kLabelPoints = 9,
                            kLegendPoints = 9, kCaptionPoints = 9;
    // The least size a text is drawn at to make it fit, unless a font scale asks for less.
    static constexpr double kLeastPoints = 8;
    static constexpr double kExponentShare = 8.0 / 9.0;
    // Title, fonts (times scale) and margins of a plot; Qt Charts' own legend is hidden, as
    // SeriesChart draws its own (which shows each curve's dash as well as its marker).
    static void prepare(QChart* chart, const QString& title, double scale = 1);
    static void prepareAxis(QAbstractAxis* axis, const QString& title, double scale = 1);
    // Rich text whose exponents (<sup>) are drawn at kExponentShare of pointSize: Qt draws a
    // superscript at two thirds of the size asked for it, so the size is asked accordingly.
    static QString withExponents(const QString& html, double pointSize);

    // Measured points: filled markers of the series' colour, of a shape chosen by style.
    static QScatterSeries* measured(const QString& name, const QColor& colour, int style = 0);
    // Theory: a line of the same colour, dashed or dotted by style.
    static QLineSeries* theory(const QString& name, const QColor& colour, int style = 0);
    // A value drawn at an axis' edge, where the axis cannot show it: a hollow marker.
    static QScatterSeries* edgeMark(const QString& name, const QColor& colour, int style = 0);
    // What measured(), theory() and edgeMark() draw, for a legend's sample of a curve: the
    // theory line's pen, the marker's shape and size, and the marker's outline as a path of
    // that size centred on (0, 0).
    static QPen theoryPen(const QColor& colour, int style);
    static int markerShape(int style); // a QScatterSeries::MarkerShape
    static constexpr double kMarkerSize = 9, kEdgeMarkerSize = 11;
    static QPainterPath markerPath(int style, double size);
    // A vertical bar from low to high at x with caps halfWidth wide each side, drawn as one
    // line: left cap, stem, right cap.
    static QLineSeries* errorBar(const QColor& colour, double x, double low, double high,
                                 double halfWidth);

    // Shows texts[i] as the tooltip of the series' point i while the mouse is over it, and
    // keeps it in the chart's "hoveredTip" property until the mouse leaves the point; the
    // series keeps them all in its "tips" property.
    static void attachTooltips(QScatterSeries* series, const QStringList& texts);
    // Shows a point's tooltip at the mouse, to stay until the mouse leaves the point.
    static void showTip(const QString& text);
    // Adds the series to the chart on both of its axes.
    static void add(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);
    // Removes every series and axis.
    static void clear(QChart* chart);

    static constexpr std::size_t kMaxCurves = PlotLayout::kMaxCurves;
    static constexpr std::size_t kMaxPoints = PlotLayout::kMaxPoints;
    // The plot's title, telling how many curves are shown when not all are, and that the
    // points are thinned out when they are.
    static QString title(const QString& base, std::size_t shown, std::size_t count, bool thinned);

    // A number in the window's one convention (decimal comma in Russian, point in English;
    // minus sign) to the given
    // significant digits, never in e-notation: "0,3333", "7862,1", "−2,5" in Russian.
    static QString decimal(double value, int significant);
    // "5*10^-3" as plain text with superscript characters, "5·10⁻³", for lists and tables.
    static QString figureText(const QString& figure);
    // The window's one number convention for plain text (the language's decimal comma or
    // point, no group
    // separators), in tables, their copy and the form.
    static QLocale numberLocale();
};
