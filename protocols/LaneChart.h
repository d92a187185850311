// The lanes on screen: the latest snapshot drawn as sequence charts, scrolled over the run.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "ChartPainter.h"
#include "ChartTextCache.h"
#include "LaneRows.h"
#include "LaneSetup.h"

// Draws what it is given (a picture made from the worker's snapshot) and reports what the
// user does on it: how many rows fit, a wheel turn (rows to scroll), a click on a block.
class LaneChart : public QWidget {
    Q_OBJECT
public:
    // The rows a lane's head leaves room for at any zoom: a taller head shrinks, then is cut
    // (whole in its tooltip).
    static constexpr int kMinRows = 4;

    explicit LaneChart(QWidget* parent = nullptr);

    void setPicture(ChartPicture picture);
    const ChartPicture& picture() const { return picture_; }
    // The rows that fit at the present size and style.
    int rowsFitting() const;
    const ChartPainter::Style& style() const { return style_; }
    // Larger or smaller text and rows, for a hall (steps of 10%, 60% to 250%).
    void zoom(int direction);
    int zoomPercent() const { return zoomPercent_; }

signals:
    void rowsFittingChanged(int rows);
    void scrolled(int rows); // a wheel turn: rows down (negative: up)
    void blockClicked(const ChartPainter::Target& target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ChartPicture picture_;
    ChartPainter::Style style_;
    ChartTextCache texts_;
    int zoomPercent_ = 100;
    int wheelRemainder_ = 0;
};
