// Writes series results as csv, json or an aligned table, point by point, the same bytes for
// every consumer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "SeriesResult.h"

namespace ulvamir {

struct SeriesColumn;

// Numbers are written with the C locale whatever the process locale is, integers as plain
// digits and reals with enough digits to read back the same double ("%.17g" is not needed
// for a person: the choice is documented in docs/series-format.md). csv: a header line, then
// one line per point (or per run with perRun), '\n' line ends.
//
// A writer object takes the points one at a time, in point order, and passes the text on to
// its sink as it goes, so a series of any size is written in bounded memory. csv and json
// text leaves at once; the table, whose column widths depend on every row, keeps its rows
// unaligned (in memory up to kTableMemory bytes, beyond that in an unnamed temporary file in
// $TMPDIR (/tmp when unset), else the output's folder, else /tmp) and sends them aligned when
// finish() is called. Per-run rows and json runs leave in chunks too, so a point of a million runs
// is never held as text whole.
class SeriesOutput {
public:
    enum class Format { Table, Csv, Json };
    // Receives the text piece by piece; may throw (for example FileWriteError), which leaves
    // the writer unusable.
    using Sink = std::function<void(std::string_view)>;

    static constexpr std::size_t kTableMemory = 1 << 20;

    SeriesOutput(Format format, bool perRun, const SeriesPlan& plan, Sink sink);
    ~SeriesOutput();
    SeriesOutput(const SeriesOutput&) = delete;
    SeriesOutput& operator=(const SeriesOutput&) = delete;

    // A folder for the table's rows beyond kTableMemory when $TMPDIR takes none (the output's
    // own folder); /tmp is tried last.
    void setSpoolFolder(std::string folder);

    // The next point (points must come in point order). The first call writes the header.
    void add(const PointResult& point);
    // Ends the document: json's closing brackets, the table's aligned rows. Throws
    // FileWriteError when the table's temporary file fails.
    void finish();

    // "table", "csv", "json"; nothing for any other name.
    static std::optional<Format> parseFormat(const std::string& name);

    // Whole outputs at once, for results already in memory.
    static void writeCsv(std::ostream& out, const std::vector<PointResult>& points);
    static void writePerRunCsv(std::ostream& out, const std::vector<PointResult>& points);
    static void writeJson(std::ostream& out, const SeriesPlan& plan,
                          const std::vector<PointResult>& points, bool perRun);
    static void writeTable(std::ostream& out, const std::vector<PointResult>& points);
    // One row per run: k, p, h, N, seed, Nres, Nsent, steps.
    static void writePerRunTable(std::ostream& out, const std::vector<PointResult>& points);

    // The shortest text that reads back as the same double, in the C locale.
    static std::string real(double value);

private:
    void start();
    void writeJsonHeader();
    void addRow(const std::vector<std::string>& cells);
    void spill();

    Format format_;
    bool perRun_;
    Sink sink_;
    SeriesPlan plan_; // json: the lists of the header, until it is written
    bool started_ = false;
    std::int64_t written_ = 0; // points added

    // The table: its columns (a protocol parameter's when the plan has a protocol declaring
    // it), cells of a row separated by '\t', rows ended by '\n'.
    std::vector<const SeriesColumn*> tableColumns_;
    std::vector<std::size_t> widths_;
    std::string rows_;
    std::FILE* spill_ = nullptr;
    std::int64_t spilled_ = 0;              // bytes in spill_
    std::string spoolFolder_;               // from setSpoolFolder
    std::string spillFolder_;               // the folder of spill_
    std::vector<std::string> spillFolders_; // the folders still to try
    std::string spillErrors_;               // why the folders tried failed
};

} // namespace ulvamir
