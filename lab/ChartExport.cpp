// A plot as a PNG, SVG or PDF figure of a size fit for a handout, with its caption.
#include "ChartExport.h"

#include <QBuffer>
#include <QChart>
#include <QFile>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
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

namespace {

// Passes everything drawn on to another painter, text as filled outlines, without clipping. Readers
// of SVG lay out text with their own fonts and metrics, which splits and shifts rich text (a title
// of several runs, an exponent); outlines are drawn alike by every reader, and the PNG is
// drawn the same way.
class OutlineTextEngine : public QPaintEngine {
public:
    explicit OutlineTextEngine(QPainter* target) : QPaintEngine(AllFeatures), target_(target) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform)
            target_->setTransform(state.transform());
        if (flags & DirtyPen)
            target_->setPen(state.pen());
        if (flags & DirtyBrush)
            target_->setBrush(state.brush());
        if (flags & DirtyBrushOrigin)
            target_->setBrushOrigin(state.brushOrigin());
        if (flags & DirtyFont)
            target_->setFont(state.font());
        if (flags & DirtyBackground)
            target_->setBackground(state.backgroundBrush());
        if (flags & DirtyBackgroundMode)
            target_->setBackgroundMode(state.backgroundMode());
        // Clipping is left out: the SVG generator writes none, so the PNG must not clip
        // either to be the same drawing. The plots keep their lines and bars inside the axes
        // themselves; a marker on the axis' end is drawn whole.
        if (flags & DirtyHints)
            target_->setRenderHints(state.renderHints());
        if (flags & DirtyCompositionMode)
            target_->setCompositionMode(state.compositionMode());
        if (flags & DirtyOpacity)
            target_->setOpacity(state.opacity());
    }

    void drawPath(const QPainterPath& path) override { target_->drawPath(path); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (mode == PolylineMode) {
            target_->drawPolyline(points, count);
            return;
        }
        target_->drawPolygon(points, count,
                             mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawLines(const QLineF* lines, int count) override { target_->drawLines(lines, count); }
    void drawRects(const QRectF* rects, int count) override { target_->drawRects(rects, count); }
    void drawEllipse(const QRectF& rect) override { target_->drawEllipse(rect); }
    void drawPoints(const QPointF* points, int count) override {
        target_->drawPoints(points, count);
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
        target_->drawPixmap(rect, pixmap, source);
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        target_->drawImage(rect, image, source, flags);
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        QPainterPath outline;
        outline.addText(at, item.font(), item.text());
        target_->fillPath(outline, target_->pen().brush());
    }

private:
    QPainter* target_;
};

// The resolution text is laid out at: an image's, as the chart's fonts are measured.
double layoutDpi() {
    return QImage(1, 1, QImage::Format_ARGB32_Premultiplied).logicalDpiX();
}

// A device of the given pixel size whose painting goes through an OutlineTextEngine; its
// resolution is an image's, so text takes the sizes it takes in the PNG.
class OutlineTextDevice : public QPaintDevice {
public:
    OutlineTextDevice(QPainter* target, QSize size) : engine_(target), size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / image_.logicalDpiX());
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / image_.logicalDpiY());
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return image_.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return image_.logicalDpiY();
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable OutlineTextEngine engine_;
    QSize size_;
    QImage image_{1, 1, QImage::Format_ARGB32_Premultiplied};
};

// Draws the chart, laid out at the figure's printed size with the caption below it on a
// white page, onto a painter, scaled to fill target. The chart must belong to no scene; it
// stays the caller's.
void draw(SeriesChart* chart, const FigureFormat& format, QPainter& painter, const QRectF& target) {
    QGraphicsScene scene;
    scene.setBackgroundBrush(Qt::white);
    scene.addItem(chart);
    const double perMm = layoutDpi() / 25.4;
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

    chart->setGeometry(
        QRectF(QPointF(0, 0), QSizeF(layout.width(), layout.height() - captionHeight)));
    chart->layout()->activate();
    if (format.legend == FigureFormat::Legend::Inside && chart->legend()->isVisible()) {
        // In the plot's upper right corner, on a white ground, the plot using the whole width.
        QLegend* legend = chart->legend();
        legend->setAlignment(Qt::AlignTop);
        chart->layout()->invalidate();
        chart->layout()->activate();
        legend->detachFromChart();
        legend->setAlignment(Qt::AlignRight);
        legend->setBackgroundVisible(true);
        legend->setBrush(QColor(255, 255, 255, 230));
        legend->setPen(QPen(QColor(0xbb, 0xbb, 0xbb)));
        const QRectF plot = chart->plotArea();
        const QSizeF wanted = legend->effectiveSizeHint(Qt::PreferredSize);
        const QSizeF size(std::min(wanted.width(), plot.width() * 0.6),
                          std::min(wanted.height(), plot.height() - 8));
        legend->setGeometry(QRectF(QPointF(plot.right() - size.width() - 4, plot.top() + 4), size));
        legend->update();
    }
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
    generator.setDescription(QStringLiteral("Ульвамир — серии опытов"));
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
    writer.setCreator(QStringLiteral("Ульвамир — серии опытов"));
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(format.widthMm, format.heightMm), QPageSize::Millimeter),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // The resolution the chart's fonts were laid out at, so that text keeps its size in
    // points; the page is vector output all the same.
    writer.setResolution(qRound(layoutDpi()));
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
    chart->setLayoutSize(format.widthMm * layoutDpi() / 25.4, format.heightMm * layoutDpi() / 25.4);
    chart->setFontScale(format.fontScale);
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
