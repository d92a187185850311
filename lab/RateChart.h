// Plot 1: the re-request rate Nres/N against the error parameter, measured and theory.
#pragma once

#include <QChart>
#include <cstdint>
#include <vector>

#include "SeriesResult.h"

// The x axis is the per-bit error rate on a log scale, labelled with the correspondence
// table's figures: an offered p sits at its figure; any other p at q/8, the per-bit rate its
// character error chance q implies, labelled with its p. One colour per h (and per k and N
// when several are chosen): measured means as points with their 95% interval as bars (up to
// 600 points), and theory as a line through the same error parameters.
class RateChart : public QChart {
    Q_OBJECT
public:
    explicit RateChart(QGraphicsItem* parent = nullptr);

    void setPoints(const std::vector<ulvamir::PointResult>& points);

    // The x coordinate of p: log10 of its per-bit error rate; NaN when p gives no errors.
    static double position(std::int32_t p);
};
