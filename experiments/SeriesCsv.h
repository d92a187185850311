// Reads back a series written as csv (ulvamir-series --format csv, the lab's table).
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PointStore.h"
#include "SeriesResult.h"

namespace ulvamir {

// The first thing wrong with a file, as data, so the lab can word it in Russian.
struct CsvProblem {
    enum class Kind {
        CannotRead,      // the file cannot be read; error is errno, text its message
        Empty,           // the file has no header line
        MissingColumn,   // column is not in the header
        RepeatedColumn,  // column is in the header twice
        FieldCount,      // line has found fields where the header has expected
        NotANumber,      // text in column on line is not a number of the column's kind
        OutOfRange,      // text in column on line is outside min..max
        UnknownProtocol, // text in the protocol column on line names no protocol
        NoPoints         // a header and no point
    };
    Kind kind = Kind::Empty;
    std::int64_t line = 0; // 1 is the header
    std::string column, text;
    std::int64_t expected = 0, found = 0, min = 0, max = 0;
    int error = 0;

    std::string english() const;
};

class SeriesCsvError : public std::runtime_error {
public:
    explicit SeriesCsvError(CsvProblem problem)
        : std::runtime_error(problem.english()), problem_(std::move(problem)) {}
    const CsvProblem& problem() const { return problem_; }

private:
    CsvProblem problem_;
};

// Columns are found by name in the header, in any order; other columns are passed over. The
// columns needed are those of a point's parameters and measured statistics (kColumns); the
// theory is computed anew from the parameters, as the series computes it. A protocol column
// is taken when present, its absence meaning the simulator's own protocol, "blocking". Line
// ends may be "\n" or "\r\n"; a UTF-8 byte order mark is passed over.
class SeriesCsv {
public:
    static const std::vector<std::string>& columns();

    // The points in the file's order (index 0, 1, ...), with no per-run counts. Throws
    // SeriesCsvError at the first problem.
    static std::vector<PointResult> read(std::istream& in);
    // The same from the file at path (a folder or an unreadable file is CannotRead).
    static std::vector<PointResult> readFile(const std::string& path);
    // The same into a store made for at most as many points as the file can hold (a line of
    // C fields takes at least C - 1 commas and its end; the store's chunks are made only as
    // points come),
    // so that a big file's points are held once, as the lab holds a series.
    static std::shared_ptr<PointStore> readFileIntoStore(const std::string& path);

private:
    // Reads the header, calls start with its number of columns, then add with each point.
    static void read(std::istream& in, const std::function<void(std::size_t columns)>& start,
                     const std::function<void(PointResult&&)>& add);
    static std::ifstream open(const std::string& path);
};

} // namespace ulvamir
