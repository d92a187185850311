// The outcome of one series point: per-run counts, their statistics and the theory.
#include "SeriesResult.h"

#include <cmath>

namespace ulvamir {

void PointResult::summarize() {
    std::vector<double> nres, steps, throughput;
    nres.reserve(perRun.size());
    steps.reserve(perRun.size());
    throughput.reserve(perRun.size());
    for (const RunCounts& c : perRun) {
        nres.push_back(static_cast<double>(c.Nres));
        steps.push_back(static_cast<double>(c.steps));
        throughput.push_back(c.steps == 0 ? 1.0 : static_cast<double>(point.N) / c.steps);
    }
    // The means are summed in run order, as they always were, so the written results stay
    // the same to the last bit.
    const Summary none;
    Nres = perRun.empty() ? none : Statistics::summarize(nres);
    const Summary s = perRun.empty() ? none : Statistics::summarize(steps);
    const Summary t = perRun.empty() ? none : Statistics::summarize(throughput);
    stepsMean = s.mean;
    stepsCi95 = s.ci95;
    throughputMean = t.mean;
    throughputCi95 = t.ci95;
    theory = point.theory();
}

bool PointResult::outsideInterval() const {
    return runs >= 2 && std::abs(Nres.mean - theory.Nres) > Nres.ci95;
}

bool PointResult::offTheory() const {
    return outsideInterval() || Theory::lowBits(point.p) != 0;
}

} // namespace ulvamir
