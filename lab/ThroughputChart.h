// Plot 2: the useful throughput N/steps against h, measured and theory, one colour per p.
#pragma once

#include <QChart>
#include <vector>

#include "SeriesResult.h"

// One colour per p (and per k and N when several are chosen): measured means as points and
// theory as a line of the same colour, computed at every whole h between the smallest and the
// largest measured one when they are at most 400 apart, else at the measured h.
class ThroughputChart : public QChart {
    Q_OBJECT
public:
    explicit ThroughputChart(QGraphicsItem* parent = nullptr);

    void setPoints(const std::vector<ulvamir::PointResult>& points);
};
