// A paint device that passes drawing on to another painter with text turned into outlines.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>

class QPainter;

// Readers of SVG lay out text with their own fonts and metrics, which splits and shifts rich
// text; outlines are drawn alike by every reader. A figure drawn through this device into an
// SVG generator and into an image is therefore the same drawing in both. Its resolution is an
// image's (layoutDpi()), so text takes the sizes it takes in a PNG. Clipping is not passed on:
// the SVG generator writes none, so the image must not clip either.
class OutlineTextDevice : public QPaintDevice {
public:
    OutlineTextDevice(QPainter* target, QSize size);
    ~OutlineTextDevice() override;
    QPaintEngine* paintEngine() const override;

    // The resolution text is laid out at: an image's, as fonts are measured on screen images.
    static double layoutDpi();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    Engine* engine_;
    QSize size_;
};
