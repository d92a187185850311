// A figure as the bytes of a PNG, SVG or PDF file, written whole or not at all.
#include "FigureFile.h"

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

std::optional<FigureFile::Format> FigureFile::formatOf(const FilePath& path) {
    if (path.endsWith(".png"))
        return Format::Png;
    if (path.endsWith(".svg"))
        return Format::Svg;
    if (path.endsWith(".pdf"))
        return Format::Pdf;
    return std::nullopt;
}

QByteArray FigureFile::png(QSize pixels, const Draw& draw) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // Text as outlines here too, so that the PNG and the SVG are the same drawing.
        QPainter imagePainter(&image);
        OutlineTextDevice device(&imagePainter, pixels);
        QPainter painter(&device);
        draw(painter, QRectF(QPointF(0, 0), pixels));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray FigureFile::svg(QSize pixels, QSizeF mm, const QString& title,
                           const QString& description, const Draw& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(pixels);
    generator.setViewBox(QRect(QPoint(0, 0), pixels));
    generator.setTitle(title);
    generator.setDescription(description);
    {
        QPainter svgPainter(&generator);
        OutlineTextDevice device(&svgPainter, pixels);
        QPainter painter(&device);
        draw(painter, QRectF(QPointF(0, 0), pixels));
    }
    // The size in millimetres; the view box keeps the pixels.
    static const QRegularExpression sized(
        QStringLiteral("<svg([^>]*) width=\"[^\"]*\" height=\"[^\"]*\""));
    QString text = QString::fromUtf8(bytes);
    text.replace(sized, QStringLiteral("<svg\\1 width=\"%1mm\" height=\"%2mm\"")
                            .arg(QString::number(mm.width()))
                            .arg(QString::number(mm.height())));
    return text.toUtf8();
}

QByteArray FigureFile::pdf(QSizeF mm, const QString& title, const QString& creator,
                           const Draw& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(creator);
    writer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    // The resolution the fonts are laid out at, so that text keeps its size in points; the
    // page is vector output all the same.
    writer.setResolution(qRound(OutlineTextDevice::layoutDpi()));
    {
        QPainter painter(&writer);
        draw(painter, QRectF(painter.viewport()));
    }
    buffer.close();
    return bytes;
}

QString FigureFile::write(const FilePath& path, const QByteArray& bytes) {
    try {
        ulvamir::AtomicFile::write(path.bytes(), bytes.toStdString());
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}
