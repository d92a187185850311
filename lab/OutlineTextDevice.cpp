// A paint device that passes drawing on to another painter with text turned into outlines.
#include "OutlineTextDevice.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <climits>

// Passes everything drawn on to the target painter, text as filled outlines, without clipping.
class OutlineTextDevice::Engine : public QPaintEngine {
public:
    // AllFeatures claims every feature, so QPainter hands all drawing to this engine as it is
    // rather than emulating any; the target painter is not owned and must stay active while the
    // device is painted on.
    explicit Engine(QPainter* target) : QPaintEngine(AllFeatures), target_(target) {}

    // There is nothing to set up or close, because drawing goes straight to the target painter,
    // which must already be begun.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Copies only the parts of the state that QPainter marks as changed, so the target's settings
    // follow the source painter's between draw calls.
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
        // PolylineMode is an open, unfilled line, so it goes to drawPolyline; the other modes are
        // filled shapes whose mode maps to the matching fill rule.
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
        // Text becomes a path of glyph outlines from the baseline point at, filled with the pen's
        // brush because text is drawn in the pen's colour; nothing is stroked, so the outline
        // gains no extra width.
        QPainterPath outline;
        outline.addText(at, item.font(), item.text());
        target_->fillPath(outline, target_->pen().brush());
    }

private:
    QPainter* target_;
};

// The device owns the engine, which the destructor deletes, but not the target painter.
OutlineTextDevice::OutlineTextDevice(QPainter* target, QSize size)
    : engine_(new Engine(target)), size_(size) {}

OutlineTextDevice::~OutlineTextDevice() {
    delete engine_;
}

QPaintEngine* OutlineTextDevice::paintEngine() const {
    return engine_;
}

double OutlineTextDevice::layoutDpi() {
    // Uses the same image DPI as metric, so layouts measured with it match the sizes this device
    // reports.
    return QImage(1, 1, QImage::Format_ARGB32_Premultiplied).logicalDpiX();
}

int OutlineTextDevice::metric(PaintDeviceMetric metric) const {
    // The DPI comes from a 1×1 image's logical DPI, so measurements match those of a raster image
    // at device pixel ratio 1.
    const QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        // Millimetres come from pixels at the image's DPI: a width of 960 at 96 dpi gives 960 ×
        // 25.4 / 96 = 254 mm.
        return qRound(size_.width() * 25.4 / image.logicalDpiX());
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / image.logicalDpiY());
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return image.logicalDpiX();
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return image.logicalDpiY();
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The pixel ratio is 1, so the scaled value is the scale factor itself.
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return 0;
    }
}
