// A plot as a PNG or SVG file of a size fit for a report.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QChart;

// The chart is laid out at kLayout (so fonts keep their on-screen proportion to the plot)
// and drawn scaled to kSize: 1600 x 1000 pixels for PNG, the same size and view box for SVG.
// The chart must belong to no scene (a chart made for the export, not the one on screen).
class ChartExport {
public:
    static constexpr QSize kLayout{1000, 625};
    static constexpr QSize kSize{1600, 1000};

    static QByteArray png(QChart* chart);
    static QByteArray svg(QChart* chart, const QString& title);
    // By the file name's ending: ".svg" gives SVG, anything else PNG.
    static QByteArray encode(QChart* chart, const QString& path, const QString& title);
};
