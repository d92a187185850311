// A chart of the lanes as a PNG, SVG or PDF file of a size fit for a handout.
#include "ChartFile.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "FigureFile.h"
#include "OutlineTextDevice.h"

namespace {

ChartPainter::Style styleOnPage() {
    ChartPainter::Style style;
    style.fontPoints = ChartFile::kFontPoints;
    // The row height is converted from kRowMm millimetres into layout pixels at the layout's dpi,
    // the unit ChartPainter lays out in.
    style.rowHeight = ChartFile::kRowMm * OutlineTextDevice::layoutDpi() / 25.4;
    return style;
}

// The picture's layout size in logical pixels.
QSizeF layoutSize(const ChartPicture& picture) {
    const QSizeF mm = ChartFile::sizeMm(picture);
    const double perMm = OutlineTextDevice::layoutDpi() / 25.4;
    return mm * perMm;
}

// The picture is always laid out at its printed size, then scaled to fit the target, so PNG, SVG
// and PDF share one layout whatever their pixel size.
void draw(const ChartPicture& picture, QPainter& painter, const QRectF& target) {
    const QSizeF layout = layoutSize(picture);
    painter.fillRect(target, Qt::white);
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / layout.width(), target.height() / layout.height());
    ChartPainter::paint(painter, QRectF(QPointF(0, 0), layout), picture, styleOnPage());
    painter.restore();
}

QSize pixelSize(const ChartPicture& picture) {
    const QSizeF mm = ChartFile::sizeMm(picture);
    // For example, a picture of two lanes is 14 + 2 × 62 = 138 mm wide, which at 8 pixels a
    // millimetre gives 1104 pixels.
    return QSize(qRound(mm.width() * ChartFile::kPixelsPerMm),
                 qRound(mm.height() * ChartFile::kPixelsPerMm));
}

} // namespace

QSizeF ChartFile::sizeMm(const ChartPicture& picture) {
    const ChartPainter::Style style = styleOnPage();
    const double perMm = OutlineTextDevice::layoutDpi() / 25.4;
    // A picture with no lanes is sized as one lane, so it is at least 14 + 62 = 76 mm wide.
    const double lanes = static_cast<double>(std::max<std::size_t>(1, picture.lanes.size()));
    const double width = 14 + lanes * kLaneMm;
    // The painter's height in layout pixels is turned back into millimetres and rounded up to a
    // whole millimetre, so the rows are never cut.
    const double height = ChartPainter::heightFor(picture, style) / perMm;
    return QSizeF(width, std::ceil(height));
}

QByteArray ChartFile::png(const ChartPicture& picture) {
    return FigureFile::png(pixelSize(picture), [&](QPainter& painter, const QRectF& target) {
        draw(picture, painter, target);
    });
}

QByteArray ChartFile::svg(const ChartPicture& picture, const QString& title) {
    return FigureFile::svg(
        pixelSize(picture), sizeMm(picture), title, tr("Ульвамир — протоколы по шагам"),
        [&](QPainter& painter, const QRectF& target) { draw(picture, painter, target); });
}

QByteArray ChartFile::pdf(const ChartPicture& picture, const QString& title) {
    return FigureFile::pdf(
        sizeMm(picture), title, tr("Ульвамир — протоколы по шагам"),
        [&](QPainter& painter, const QRectF& target) { draw(picture, painter, target); });
}

QString ChartFile::save(const ChartPicture& picture, const FilePath& path, const QString& title) {
    const auto type = FigureFile::formatOf(path);
    // An ending other than .png, .svg or .pdf writes nothing and returns a message naming the
    // path.
    if (!type)
        return tr("%1: диаграмма сохраняется в файл .png, .svg или .pdf").arg(path.shown());
    // Any ending other than .png or .svg reaches here only as PDF, since formatOf has already
    // refused the rest.
    return FigureFile::write(path, *type == Format::Png   ? png(picture)
                                   : *type == Format::Svg ? svg(picture, title)
                                                          : pdf(picture, title));
}
