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
    double stepsCi95 = 0;      // half-width of the 95% interval of steps' mean (NaN: not known)
    double throughputCi95 = 0; // half-width of the 95% interval of throughputMean (NaN: not known)
    TheoryValues theory;

    // Fills Nres, the means of steps and throughput with their intervals, and theory from
    // point and perRun.
    void summarize();
};

} // namespace ulvamir
