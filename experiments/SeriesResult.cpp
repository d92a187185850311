// The outcome of one series point: per-run counts, their statistics and the theory.
#include "SeriesResult.h"

namespace ulvamir {

void PointResult::summarize() {
    std::vector<double> nres;
    nres.reserve(perRun.size());
    double steps = 0, throughput = 0;
    for (const RunCounts& c : perRun) {
        nres.push_back(static_cast<double>(c.Nres));
        steps += static_cast<double>(c.steps);
        throughput += c.steps == 0 ? 1.0 : static_cast<double>(point.N) / c.steps;
    }
    const double n = static_cast<double>(perRun.size());
    Nres = perRun.empty() ? Summary{} : Statistics::summarize(nres);
    stepsMean = perRun.empty() ? 0 : steps / n;
    throughputMean = perRun.empty() ? 0 : throughput / n;
    theory = point.protocol->theory(point.k, point.p, point.h, point.N);
}

} // namespace ulvamir
