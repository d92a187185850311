// A plot as a PNG, SVG or PDF figure of a size fit for a handout, with its caption.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "FilePath.h"
#include "PlotChoice.h"
#include "SeriesChart.h"

class QChart;

// The chart is laid out at kLayout (so fonts keep their on-screen proportion to the plot)
// with the caption line below it, and drawn scaled to kSize: 1600 x 1000 pixels for PNG, the
// same size and view box for SVG, and a page of 160 x 100 mm for PDF. The SVG draws its text
// as outlines, so every reader shows it as the PNG does; the PDF keeps its text as text.
// The chart must belong to no scene (a chart made for the export, not the one on screen).
class ChartExport {
public:
    enum class Format { Png, Svg, Pdf };

    static constexpr QSize kLayout{1000, 625};
    static constexpr QSize kSize{1600, 1000};

    static QByteArray png(QChart* chart, const QString& caption);
    static QByteArray svg(QChart* chart, const QString& caption, const QString& title);
    static QByteArray pdf(QChart* chart, const QString& caption, const QString& title);

    // By the file name's ending, in any case: ".png", ".svg", ".pdf"; nothing for another.
    static std::optional<Format> formatOf(const FilePath& path);

    // Draws the chosen plot of the series and writes it to path, whole or not at all, in the
    // format its ending names. Returns the reason of a failure (naming the path), empty on
    // success.
    static QString save(const PlotChoice& choice, const std::vector<ShownSeries>& series,
                        const FilePath& path);
};
