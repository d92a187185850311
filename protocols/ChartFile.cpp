// A chart of the lanes as a PNG, SVG or PDF file of a size fit for a handout.
#include "ChartFile.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <exception>

#include "AtomicFile.h"
#include "OutlineTextDevice.h"

namespace {

ChartPainter::Style styleOnPage() {
    ChartPainter::Style style;
    style.fontPoints = ChartFile::kFontPoints;
    style.rowHeight = ChartFile::kRowMm * OutlineTextDevice::layoutDpi() / 25.4;
    return style;
}

// The picture's layout size in logical pixels.
QSizeF layoutSize(const ChartPicture& picture) {
    const QSizeF mm = ChartFile::sizeMm(picture);
    const double perMm = OutlineTextDevice::layoutDpi() / 25.4;
    return mm * perMm;
}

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
    return QSize(qRound(mm.width() * ChartFile::kPixelsPerMm),
                 qRound(mm.height() * ChartFile::kPixelsPerMm));
}

} // namespace

std::optional<ChartFile::Format> ChartFile::formatOf(const FilePath& path) {
    if (path.endsWith(".png"))
        return Format::Png;
    if (path.endsWith(".svg"))
        return Format::Svg;
    if (path.endsWith(".pdf"))
        return Format::Pdf;
    return std::nullopt;
}

QSizeF ChartFile::sizeMm(const ChartPicture& picture) {
    const ChartPainter::Style style = styleOnPage();
    const double perMm = OutlineTextDevice::layoutDpi() / 25.4;
    const double lanes = static_cast<double>(std::max<std::size_t>(1, picture.lanes.size()));
    const double width = 14 + lanes * kLaneMm;
    const double height = ChartPainter::heightFor(picture, style) / perMm;
    return QSizeF(width, std::ceil(height));
}

QByteArray ChartFile::png(const ChartPicture& picture) {
    const QSize size = pixelSize(picture);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // Text as outlines here too, so that the PNG and the SVG are the same drawing.
        QPainter imagePainter(&image);
        OutlineTextDevice device(&imagePainter, size);
        QPainter painter(&device);
        draw(picture, painter, QRectF(QPointF(0, 0), size));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ChartFile::svg(const ChartPicture& picture, const QString& title) {
    const QSize size = pixelSize(picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    generator.setDescription(tr("Ульвамир — протоколы по шагам"));
    {
        QPainter svgPainter(&generator);
        OutlineTextDevice device(&svgPainter, size);
        QPainter painter(&device);
        draw(picture, painter, QRectF(QPointF(0, 0), size));
    }
    // The size in millimetres, so that a word processor pastes it at its printed size.
    static const QRegularExpression sized(
        QStringLiteral("<svg([^>]*) width=\"[^\"]*\" height=\"[^\"]*\""));
    const QSizeF mm = sizeMm(picture);
    QString text = QString::fromUtf8(bytes);
    text.replace(sized, QStringLiteral("<svg\\1 width=\"%1mm\" height=\"%2mm\"")
                            .arg(QString::number(mm.width()))
                            .arg(QString::number(mm.height())));
    return text.toUtf8();
}

QByteArray ChartFile::pdf(const ChartPicture& picture, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(tr("Ульвамир — протоколы по шагам"));
    const QSizeF mm = sizeMm(picture);
    writer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    // The resolution the fonts are laid out at, so that text keeps its size in points.
    writer.setResolution(qRound(OutlineTextDevice::layoutDpi()));
    {
        QPainter painter(&writer);
        draw(picture, painter, QRectF(painter.viewport()));
    }
    buffer.close();
    return bytes;
}

QString ChartFile::save(const ChartPicture& picture, const FilePath& path, const QString& title) {
    const auto type = formatOf(path);
    if (!type)
        return tr("%1: диаграмма сохраняется в файл .png, .svg или .pdf").arg(path.shown());
    const QByteArray bytes = *type == Format::Png   ? png(picture)
                             : *type == Format::Svg ? svg(picture, title)
                                                    : pdf(picture, title);
    try {
        ulvamir::AtomicFile::write(path.bytes(), bytes.toStdString());
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}
