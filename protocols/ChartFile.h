// A chart of the lanes as a PNG, SVG or PDF file of a size fit for a handout.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>

#include "ChartPainter.h"
#include "FigureFile.h"
#include "FilePath.h"

// The picture is laid out at its printed size: kLaneMm millimetres a lane (and a column for
// the step numbers), kRowMm a row, fonts in points on the page. PNG: kPixelsPerMm pixels a
// millimetre; SVG: the same view box, its size in millimetres, text drawn as outlines (so it
// renders as the PNG does in every reader); PDF: a page of the picture's size, text kept as
// text. Files are written whole or not at all.
class ChartFile {
    Q_DECLARE_TR_FUNCTIONS(ChartFile)

public:
    using Format = FigureFile::Format;
    static constexpr double kPixelsPerMm = 8;
    static constexpr double kLaneMm = 62;
    static constexpr double kRowMm = 6.5;
    static constexpr double kFontPoints = 9;
    // The most steps one chart holds: more rows would not be readable on a page.
    static constexpr std::int64_t kMaxSteps = 200;

    // By the file name's ending, in any case: ".png", ".svg", ".pdf"; nothing for another.
    static std::optional<Format> formatOf(const FilePath& path) {
        return FigureFile::formatOf(path);
    }

    // The printed size of a picture, in millimetres.
    static QSizeF sizeMm(const ChartPicture& picture);

    static QByteArray png(const ChartPicture& picture);
    static QByteArray svg(const ChartPicture& picture, const QString& title);
    static QByteArray pdf(const ChartPicture& picture, const QString& title);

    // Writes the picture to path in the format its ending names. Returns the reason of a
    // failure (naming the path), empty on success.
    static QString save(const ChartPicture& picture, const FilePath& path, const QString& title);
};
