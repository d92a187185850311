// The outcome of one series point: per-run counts, their statistics and the theory.
#pragma once

#include <cstdint>
#include <vector>

#include "RunCounts.h"
#include "SeriesPlan.h"
#include "Statistics.h"
#include "Theory.h"

namespace ulvamir {

struct PointResult {
    std::int64_t index = 0; // position in SeriesPlan::points()
    SeriesPoint point;
    std::int64_t runs = 0;
    std::uint32_t seed = 0;        // seed of run 0
    std::vector<RunCounts> perRun; // run i used seed + i
    Summary Nres;                  // over the runs' Nres
    double stepsMean = 0;          // mean of steps
    double throughputMean = 0;     // mean of N / steps (a run with steps = 0 counts as 1)
    // Half-widths of the 95% intervals of stepsMean and throughputMean; NaN when unknown (a
    // point read back from a file written before they were kept).
    double stepsCi95 = 0;
    double throughputCi95 = 0;
    TheoryValues theory;

    // Fills Nres, the means of steps and throughput with their intervals, and theory from
    // point and perRun.
    void summarize();

    // Whether the measured mean Nres lies farther from theory than its 95% interval reaches
    // (points of at least two runs: one run has no interval).
    bool outsideInterval() const;
    // Whether a display marks the point beside its theory: it lies outside its interval, or
    // the generator's low bits decide its hits (Theory::lowBits), where measurements stray
    // from theory whatever the interval says.
    bool offTheory() const;
};

} // namespace ulvamir
