// A plot of one measure of the series' points against one parameter, measured and theory.
#pragma once

#include <QChart>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "PlotChoice.h"
#include "PointStore.h"
#include "SeriesResult.h"

// One series of points as a plot draws it; name is empty when the plot shows one series.
// The points are read from their store, which must stay while the plot may draw them.
struct ShownSeries {
    QString name;
    ulvamir::PointStore::Range points{nullptr, 0};
};

// Measured means are points with their 95% interval as bars (up to 600 bars), theory a line
// of the same colour and style. One curve per combination of the parameters that vary (x
// aside) and per series; colours follow the choice's group, marker shapes and line styles
// tell apart the rest and keep more than ten colours apart.
//
// The x axis of p is the per-bit error chance: an offered p sits at its figure of the
// correspondence table, any other p at q/8, the per-bit rate its character error chance q
// implies; every label names its p. A value a logarithmic axis cannot show (a rate of 0, N
// = 0, a p that gives no errors) is drawn at the axis' edge as a hollow mark, explained in
// the legend and the point's tooltip. A rate and a throughput never pass 1 on the axis.
class SeriesChart : public QChart {
    Q_OBJECT
public:
    explicit SeriesChart(const PlotChoice& choice = {}, QGraphicsItem* parent = nullptr);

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
    void setSeries(const std::vector<ShownSeries>& series);

    // The scales in effect: the choice's, or for Auto whether the values span more than a
    // decade.
    bool logX() const { return logX_; }
    bool logY() const { return logY_; }
    // The line below an exported figure: the parameters that are the same for every point
    // drawn, runs and first seed, and what is measured and what is theory (rich text).
    const QString& caption() const { return caption_; }
    // The tooltip of the point under the mouse, empty when there is none.
    QString hoveredTip() const { return property("hoveredTip").toString(); }

    // The per-bit error chance p is drawn at: the table's figure for an offered p, else q/8;
    // 0 when p gives no errors.
    static double errorChance(std::int32_t p);
    // "5·10<sup>−3</sup>" and the like for a number, with up to four significant digits.
    static QString numberHtml(double value);

private:
    void rebuild();

    PlotChoice choice_;
    std::vector<ShownSeries> series_;
    std::shared_ptr<const ulvamir::PointStore> copied_; // the points of setPoints
    bool logX_ = false, logY_ = false;
    double fontScale_ = 1;
    double layoutWidth_ = 0, layoutHeight_ = 0;
    QString caption_;
};
