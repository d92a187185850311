// A figure as the bytes of a PNG, SVG or PDF file, written whole or not at all.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

#include "FilePath.h"

class QPainter;

// What every exported figure shares (the lab's plots, the protocols window's charts): the
// figure draws itself scaled to fill the target it is given. PNG: a white image of the pixel
// size, text drawn as outlines; SVG: the same view box and the same outlines (so every reader
// shows it as the PNG), its size given in millimetres so that a word processor pastes it at
// its printed size; PDF: one page of the printed size, at the layout's resolution so that
// fonts keep their sizes in points, text kept as text.
class FigureFile {
public:
    enum class Format { Png, Svg, Pdf };

    // Draws the figure onto painter, scaled to fill target.
    using Draw = std::function<void(QPainter& painter, const QRectF& target)>;

    // By the file name's ending, in any case: ".png", ".svg", ".pdf"; nothing for another.
    static std::optional<Format> formatOf(const FilePath& path);

    static QByteArray png(QSize pixels, const Draw& draw);
    static QByteArray svg(QSize pixels, QSizeF mm, const QString& title, const QString& description,
                          const Draw& draw);
    static QByteArray pdf(QSizeF mm, const QString& title, const QString& creator,
                          const Draw& draw);

    // Writes bytes to path, whole or not at all. Returns the reason of a failure (naming the
    // path), empty on success.
    static QString write(const FilePath& path, const QByteArray& bytes);
};
