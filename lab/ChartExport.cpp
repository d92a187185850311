// A plot as a PNG, SVG or PDF figure of a size fit for a handout, with its caption.
#include "ChartExport.h"

#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <exception>

#include "AtomicFile.h"
#include "ChartStyle.h"
#include "OutlineTextDevice.h"

namespace {

// Draws the chart, laid out at the figure's printed size with the caption below it on a
// white page, onto a painter, scaled to fill target. The chart must belong to no scene; it
// stays the caller's.
void draw(SeriesChart* chart, const FigureFormat& format, QPainter& painter, const QRectF& target) {
    QGraphicsScene scene;
    scene.setBackgroundBrush(Qt::white);
    scene.addItem(chart);
    const double perMm = OutlineTextDevice::layoutDpi() / 25.4;
    const QSizeF layout(format.widthMm * perMm, format.heightMm * perMm);
    const QString caption = chart->caption();

    auto* text = new QGraphicsTextItem;
    QFont font = chart->titleFont();
    font.setBold(false);
    font.setPointSizeF(ChartStyle::kCaptionPoints * format.fontScale);
    text->setFont(font);
    text->setDefaultTextColor(QColor(0x33, 0x33, 0x33));
    text->setTextWidth(layout.width() - 16);
    text->setHtml(ChartStyle::withExponents(caption, font.pointSizeF()));
    const double captionHeight = caption.isEmpty() ? 0 : text->boundingRect().height() + 2;
    text->setPos(8, layout.height() - captionHeight);
    if (!caption.isEmpty())
        scene.addItem(text);
    else
        delete text;

    chart->layOut(QSizeF(layout.width(), layout.height() - captionHeight));
    const QRectF page(QPointF(0, 0), layout);
    scene.setSceneRect(page);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(target, Qt::white);
    scene.render(&painter, target, page);
    scene.removeItem(chart);
}

} // namespace

QSize ChartExport::pixelSize(const FigureFormat& format) {
    return QSize(qRound(format.widthMm * kPixelsPerMm), qRound(format.heightMm * kPixelsPerMm));
}

QByteArray ChartExport::png(SeriesChart* chart, const FigureFormat& format) {
    const QSize size = pixelSize(format);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // Text as outlines here too, so the PNG and the SVG are the same drawing.
        QPainter imagePainter(&image);
        OutlineTextDevice device(&imagePainter, size);
        QPainter painter(&device);
        draw(chart, format, painter, QRectF(QPointF(0, 0), size));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ChartExport::svg(SeriesChart* chart, const FigureFormat& format, const QString& title) {
    const QSize size = pixelSize(format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    generator.setDescription(QCoreApplication::translate("ChartExport", "Ульвамир — серии опытов"));
    {
        QPainter svgPainter(&generator);
        OutlineTextDevice device(&svgPainter, size);
        QPainter painter(&device);
        draw(chart, format, painter, QRectF(QPointF(0, 0), size));
    }
    // The size in millimetres, so that a word processor pastes the figure at its printed
    // size; the view box keeps the pixels.
    static const QRegularExpression sized(QStringLiteral("<svg([^>]*) width=\"[^\"]*\" "
                                                         "height=\"[^\"]*\""));
    QString text = QString::fromUtf8(bytes);
    text.replace(sized, QStringLiteral("<svg\\1 width=\"%1mm\" height=\"%2mm\"")
                            .arg(QString::number(format.widthMm))
                            .arg(QString::number(format.heightMm)));
    return text.toUtf8();
}

QByteArray ChartExport::pdf(SeriesChart* chart, const FigureFormat& format, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::translate("ChartExport", "Ульвамир — серии опытов"));
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(format.widthMm, format.heightMm), QPageSize::Millimeter),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // The resolution the chart's fonts were laid out at, so that text keeps its size in
    // points; the page is vector output all the same.
    writer.setResolution(qRound(OutlineTextDevice::layoutDpi()));
    {
        QPainter painter(&writer);
        draw(chart, format, painter, QRectF(painter.viewport()));
    }
    buffer.close();
    return bytes;
}

void ChartExport::paint(SeriesChart* chart, const FigureFormat& format, QPainter& painter,
                        int dpi) {
    const double perMm = dpi / 25.4;
    draw(chart, format, painter,
         QRectF(QPointF(0, 0), QSizeF(format.widthMm * perMm, format.heightMm * perMm)));
}

std::unique_ptr<SeriesChart> ChartExport::chartOf(const PlotChoice& choice,
                                                  const std::vector<ShownSeries>& series,
                                                  const FigureFormat& format) {
    auto chart = std::make_unique<SeriesChart>(choice);
    // Its width on the page first, so that the axes put as many labels as fit there.
    chart->setLayoutSize(format.widthMm * OutlineTextDevice::layoutDpi() / 25.4,
                         format.heightMm * OutlineTextDevice::layoutDpi() / 25.4);
    chart->setFontScale(format.fontScale);
    chart->setLegendInside(format.legend == FigureFormat::Legend::Inside);
    chart->setSeries(series);
    return chart;
}

std::optional<ChartExport::Format> ChartExport::formatOf(const FilePath& path) {
    if (path.endsWith(".png"))
        return Format::Png;
    if (path.endsWith(".svg"))
        return Format::Svg;
    if (path.endsWith(".pdf"))
        return Format::Pdf;
    return std::nullopt;
}

QString ChartExport::save(const PlotChoice& choice, const std::vector<ShownSeries>& series,
                          const FilePath& path, const FigureFormat& format) {
    const auto type = formatOf(path);
    if (!type)
        return QObject::tr("%1: рисунок сохраняется в файл .png, .svg или .pdf").arg(path.shown());
    const auto chart = chartOf(choice, series, format);
    const QString title = PlotChoice::title(choice.measure);
    const QByteArray bytes = *type == Format::Png   ? png(chart.get(), format)
                             : *type == Format::Svg ? svg(chart.get(), format, title)
                                                    : pdf(chart.get(), format, title);
    try {
        ulvamir::AtomicFile::write(path.bytes(), bytes.toStdString());
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}
