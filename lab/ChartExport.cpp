// A plot as a PNG, SVG or PDF figure of a size fit for a handout, with its caption.
#include "ChartExport.h"

#include <QBuffer>
#include <QChart>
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
#include <climits>
#include <exception>

#include "AtomicFile.h"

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

// A device of kSize whose painting goes through an OutlineTextEngine; its resolution is an
// image's, so text takes the sizes it takes in the PNG.
class OutlineTextDevice : public QPaintDevice {
public:
    explicit OutlineTextDevice(QPainter* target) : engine_(target) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return ChartExport::kSize.width();
        case PdmHeight:
            return ChartExport::kSize.height();
        case PdmWidthMM:
            return qRound(ChartExport::kSize.width() * 25.4 / image_.logicalDpiX());
        case PdmHeightMM:
            return qRound(ChartExport::kSize.height() * 25.4 / image_.logicalDpiY());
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
    QImage image_{1, 1, QImage::Format_ARGB32_Premultiplied};
};

// Draws the chart, laid out at kLayout with the caption below it on a white page, onto a
// painter, scaled to fill target. The chart must belong to no scene; it stays the caller's.
void draw(QChart* chart, const QString& caption, QPainter& painter, const QRectF& target) {
    QGraphicsScene scene;
    scene.setBackgroundBrush(Qt::white);
    scene.addItem(chart);
    const QSizeF layout = ChartExport::kLayout;

    auto* text = new QGraphicsTextItem;
    QFont font = chart->legend() ? chart->titleFont() : QFont();
    font.setBold(false);
    font.setPointSizeF(9);
    text->setFont(font);
    text->setDefaultTextColor(QColor(0x33, 0x33, 0x33));
    text->setTextWidth(layout.width() - 24);
    text->setHtml(caption);
    const double captionHeight = caption.isEmpty() ? 0 : text->boundingRect().height() + 4;
    text->setPos(12, layout.height() - captionHeight);
    if (!caption.isEmpty())
        scene.addItem(text);
    else
        delete text;

    chart->setGeometry(
        QRectF(QPointF(0, 0), QSizeF(layout.width(), layout.height() - captionHeight)));
    chart->layout()->activate();
    const QRectF page(QPointF(0, 0), layout);
    scene.setSceneRect(page);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(target, Qt::white);
    scene.render(&painter, target, page);
    scene.removeItem(chart);
}

} // namespace

QByteArray ChartExport::png(QChart* chart, const QString& caption) {
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // Text as outlines here too, so the PNG and the SVG are the same drawing.
        QPainter imagePainter(&image);
        OutlineTextDevice device(&imagePainter);
        QPainter painter(&device);
        draw(chart, caption, painter, QRectF(QPointF(0, 0), kSize));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ChartExport::svg(QChart* chart, const QString& caption, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(kSize);
    generator.setViewBox(QRect(QPoint(0, 0), kSize));
    generator.setTitle(title);
    generator.setDescription(QStringLiteral("Ульвамир — серии опытов"));
    {
        QPainter svgPainter(&generator);
        OutlineTextDevice device(&svgPainter);
        QPainter painter(&device);
        draw(chart, caption, painter, QRectF(QPointF(0, 0), kSize));
    }
    // The generator gives the size in millimetres at its resolution; a report wants the
    // pixel size, which every reader of SVG takes as it is.
    static const QRegularExpression size(QStringLiteral("<svg([^>]*) width=\"[^\"]*\" "
                                                        "height=\"[^\"]*\""));
    QString text = QString::fromUtf8(bytes);
    text.replace(size, QStringLiteral("<svg\\1 width=\"%1\" height=\"%2\"")
                           .arg(kSize.width())
                           .arg(kSize.height()));
    return text.toUtf8();
}

QByteArray ChartExport::pdf(QChart* chart, const QString& caption, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ульвамир — серии опытов"));
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(100, 160), QPageSize::Millimeter),
                                     QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    // The resolution the chart's fonts were laid out at (an image's, as for the PNG), so that
    // text keeps its size against the plot; the page is vector output all the same.
    writer.setResolution(QImage(1, 1, QImage::Format_ARGB32_Premultiplied).logicalDpiX());
    {
        QPainter painter(&writer);
        draw(chart, caption, painter, QRectF(painter.viewport()));
    }
    buffer.close();
    return bytes;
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
                          const FilePath& path) {
    const auto format = formatOf(path);
    if (!format)
        return QObject::tr("%1: рисунок сохраняется в файл .png, .svg или .pdf").arg(path.shown());
    SeriesChart chart(choice);
    chart.setSeries(series);
    const QString title = PlotChoice::title(choice.measure);
    const QByteArray bytes = *format == Format::Png   ? png(&chart, chart.caption())
                             : *format == Format::Svg ? svg(&chart, chart.caption(), title)
                                                      : pdf(&chart, chart.caption(), title);
    try {
        ulvamir::AtomicFile::write(path.bytes(), bytes.toStdString());
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}
