// A plot as a PNG, SVG or PDF figure of a size fit for a handout, with its caption.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "FigureFile.h"
#include "FigureFormat.h"
#include "FilePath.h"
#include "PlotChoice.h"
#include "SeriesChart.h"

class QChart;
class QPainter;

// The chart is laid out at the figure's printed size (FigureFormat), so that its fonts have
// their sizes in points on the page, with the caption line below it, and drawn scaled to the
// file: kPixelsPerMm pixels a millimetre for PNG (1600 x 1000 for 160 x 100 mm), the same view
// box for SVG (whose size is given in millimetres, so that it pastes at its printed size),
// and a page of the figure's size for PDF. The SVG draws its text as outlines, so every reader
// shows it as the PNG does; the PDF keeps its text as text. The chart must belong to no
// scene (a chart made for the export, not the one on screen).
class ChartExport {
public:
    using Format = FigureFile::Format;

    static constexpr double kPixelsPerMm = 10;
    // The pixel size of a PNG or SVG of the format.
    static QSize pixelSize(const FigureFormat& format);

    static QByteArray png(SeriesChart* chart, const FigureFormat& format);
    static QByteArray svg(SeriesChart* chart, const FigureFormat& format, const QString& title);
    static QByteArray pdf(SeriesChart* chart, const FigureFormat& format, const QString& title);

    // Draws the figure onto painter at its printed size from the top left corner of the
    // painter's device, whose resolution is dpi (a printer's page).
    static void paint(SeriesChart* chart, const FigureFormat& format, QPainter& painter, int dpi);

    // By the file name's ending, in any case: ".png", ".svg", ".pdf"; nothing for another.
    static std::optional<Format> formatOf(const FilePath& path) {
        return FigureFile::formatOf(path);
    }

    // The chosen plot of the series as a figure of the format, in a chart of its own.
    static std::unique_ptr<SeriesChart> chartOf(const PlotChoice& choice,
                                                const std::vector<ShownSeries>& series,
                                                const FigureFormat& format);

    // Draws the chosen plot of the series and writes it to path, whole or not at all, in the
    // format its ending names. Returns the reason of a failure (naming the path), empty on
    // success.
    static QString save(const PlotChoice& choice, const std::vector<ShownSeries>& series,
                        const FilePath& path, const FigureFormat& format = {});
};
