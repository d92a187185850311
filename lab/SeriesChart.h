// A plot of one measure of the series' points against one parameter, measured and theory.
#pragma once

#include <QChart>
#include <QColor>
#include <QHash>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "PlotChoice.h"
#include "PlotLayout.h"
#include "SeriesResult.h"

class QGraphicsLineItem;
class QGraphicsPathItem;
class QGraphicsRectItem;
class QGraphicsTextItem;

// Draws a PlotLayout with Qt Charts and writes the plot's words: its title, the axes' titles,
// the caption and the points' tooltips. Measured means are points with their 95% interval as
// bars, theory a line of the same colour and style; a value drawn at an axis' edge is a hollow
// mark, explained in the legend and the point's tooltip.
//
// The legend is the chart's own, drawn as graphics items (lines, paths and text), so that it
// shows each curve's dash and marker and stays vector in every export. PlotLayout lays its
// rows out: right of the plot or inside it, in columns, at a smaller font down to 8 pt, and
// past that a line telling how many curves it leaves out; it is never cut and never covers
// the plot (outside) or more of it than its upper right corner (inside).
class SeriesChart : public QChart {
    Q_OBJECT
public:
    explicit SeriesChart(const PlotChoice& choice = {}, QGraphicsItem* parent = nullptr);
    // Waits for a layout still being made, which gives up at once.
    ~SeriesChart() override;

    const PlotChoice& choice() const { return choice_; }
    // Every text's size times scale (1: the sizes of ChartStyle).
    void setFontScale(double scale);
    double fontScale() const { return fontScale_; }
    // The size the chart will be laid out at, for as many axis labels as fit and titles
    // that are never cut (0: its own).
    void setLayoutSize(double width, double height);
    void setChoice(const PlotChoice& choice);
    // One series, drawn without a name of its own, from a copy of the points the chart keeps.
    void setPoints(const std::vector<ulvamir::PointResult>& points);
    // The series to draw; the layout is made at once, on this thread.
    void setSeries(const std::vector<ShownSeries>& series);
    const std::vector<ShownSeries>& shownSeries() const { return series_; }
    // Lays the series out on a thread of the chart's own and draws the layout once it is
    // made, so the window's thread only draws; then drawn() follows. A newer request, or any
    // change made at once (setSeries, setChoice, a size or font scale), supersedes a request
    // whose layout is still being made: that layout is given up.
    void requestSeries(const std::vector<ShownSeries>& series);
    // Whether a requested layout is still to be drawn.
    bool layoutPending() const { return pending_; }
    // Draws a layout made elsewhere of this chart's choice, of the series given (kept while
    // the layout is).
    void draw(const PlotLayout& layout, const std::vector<ShownSeries>& series);
    const PlotLayout& plotLayout() const { return layout_; }
    // How many x labels fit side by side at the chart's size and font scale (a layout's
    // `across`).
    double labelsAcross() const;

    // The legend right of the plot (the default) or inside it, in its upper right corner.
    void setLegendInside(bool inside);
    bool legendInside() const { return legendInside_; }
    // Lays the legend out for the chart's present size; done on every drawing and whenever
    // the plot's area changes (a resize: in a view, once its event loop has laid the chart
    // out).
    void placeLegend();
    // Gives the chart its size and lays it out at once, the plot beside the legend, with no
    // event loop (an export).
    void layOut(const QSizeF& size);
    // A row of the legend as drawn: its text (plain, exponents as superscript characters),
    // the sample line's pen (Qt::NoPen when there is none), the marker's shape
    // (QScatterSeries::MarkerShape, -1 when there is none), fill and outline, and where the
    // row is, in the chart's coordinates.
    struct LegendEntry {
        QString text;
        QPen line{Qt::NoPen};
        int marker = -1;
        QColor fill, outline;
        QRectF box;
    };
    std::vector<LegendEntry> legendEntries() const;
    // The legend's frame in the chart's coordinates (empty when there is no legend) and its
    // font size.
    QRectF legendRect() const;
    double legendPoints() const { return legendPoints_; }

    // The scales in effect: the choice's, or for Auto whether the values span more than a
    // decade.
    bool logX() const { return logX_; }
    bool logY() const { return logY_; }
    // The line below an exported figure: the parameters that are the same for every point
    // drawn, runs and first seed, and what is measured and what is theory (rich text).
    const QString& caption() const { return caption_; }
    // The tooltip of the point under the mouse, empty when there is none.
    QString hoveredTip() const { return property("hoveredTip").toString(); }

signals:
    // A requested layout was drawn, or a change made at once superseded it.
    void drawn();

private:
    // The items of a legend's row, children of legendBox_.
    struct LegendItems {
        QGraphicsLineItem* line = nullptr;
        QGraphicsPathItem* marker = nullptr;
        QGraphicsTextItem* text = nullptr;
    };
    void rebuild();
    // Gives up a requested layout still being made; true when there was one.
    bool supersede();
    double chartWidth() const;
    double chartHeight() const;
    double plotWidth() const;
    // Gives each axis the wording and font of its title that fit the plot's length along it:
    // as Qt Charts last laid the plot out, else an estimate. A title longer than its axis
    // would be cut by Qt Charts.
    void fitAxisTitles();

    PlotChoice choice_;
    std::vector<ShownSeries> series_;
    PlotLayout layout_;
    std::vector<ShownSeries> layoutSeries_; // what layout_ was made of, kept while it is
    // The number of the newest request; a layout being made for an older one gives up.
    std::shared_ptr<std::atomic<std::uint64_t>> wanted_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    bool pending_ = false;
    QThreadPool pool_; // one thread, for the layouts of requests
    bool logX_ = false, logY_ = false;
    double fontScale_ = 1;
    double layoutWidth_ = 0, layoutHeight_ = 0;
    QString caption_;
    QStringList xTitles_, yTitles_; // the axes' titles, the whole wording first
    bool legendInside_ = false;
    double legendPoints_ = 0;
    QGraphicsRectItem* legendBox_ = nullptr; // a child of the chart, holding every row's items
    std::vector<LegendItems> legendItems_;
    QStringList legendKey_;            // what the legend drawn was laid out from
    QHash<QString, QSizeF> textSizes_; // of the legend's texts, by size and text
};
