// Writes series results as csv, json or an aligned table, the same bytes for every consumer.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "SeriesResult.h"

namespace ulvamir {

// Numbers are written with the C locale whatever the process locale is, integers as plain
// digits and reals with enough digits to read back the same double ("%.17g" is not needed
// for a person: the choice is documented in docs/series-format.md). csv: a header line, then
// one line per point (or per run with perRun), '\n' line ends.
class SeriesOutput {
public:
    static void writeCsv(std::ostream& out, const std::vector<PointResult>& points);
    static void writePerRunCsv(std::ostream& out, const std::vector<PointResult>& points);
    static void writeJson(std::ostream& out, const SeriesPlan& plan,
                          const std::vector<PointResult>& points, bool perRun);
    static void writeTable(std::ostream& out, const std::vector<PointResult>& points);
    // One row per run: k, p, h, N, seed, Nres, Nsent, steps.
    static void writePerRunTable(std::ostream& out, const std::vector<PointResult>& points);

    // The shortest text that reads back as the same double, in the C locale.
    static std::string real(double value);
};

} // namespace ulvamir
