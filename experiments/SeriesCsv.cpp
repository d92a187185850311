// Reads back a series written as csv (ulvamir-series --format csv, the lab's table).
#include "SeriesCsv.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "ProtocolRegistry.h"
#include "SeriesColumns.h"
#include "TextFields.h"

namespace ulvamir {

namespace {

using Kind = CsvProblem::Kind;

// Every reading problem leaves through here as a SeriesCsvError, whose message is the problem's
// english() text.
[[noreturn]] void fail(CsvProblem problem) {
    throw SeriesCsvError(std::move(problem));
}

// Fields not named here (min, max, expected, found, error) stay 0; callers set them only for the
// kinds whose message uses them.
CsvProblem problemOf(Kind kind, std::int64_t line = 0, const std::string& column = {},
                     const std::string& text = {}) {
    CsvProblem problem;
    problem.kind = kind;
    problem.line = line;
    problem.column = column;
    problem.text = text;
    return problem;
}

// One data line's cells, found by header name through at; it holds references to read's values and
// map, so it lives only for the line it was made for.
class Row {
public:
    Row(std::int64_t line, const std::vector<std::string>& values,
        const std::map<std::string, std::size_t>& at)
        : line_(line), values_(values), at_(at) {}

    // from_chars takes no '+' and no surrounding spaces, so "+5" or " 5" is NotANumber; a digit
    // string too long for int64 passes the first test and is told as OutOfRange with min and max.
    std::int64_t whole(const std::string& column, std::int64_t min, std::int64_t max) const {
        const std::string& text = values_[at_.at(column)];
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || end != text.data() + text.size() ||
            (error != std::errc{} && error != std::errc::result_out_of_range))
            problem(Kind::NotANumber, column, text);
        if (error == std::errc::result_out_of_range || value < min || value > max) {
            CsvProblem p = problemOf(Kind::OutOfRange, line_, column, text);
            p.min = min;
            p.max = max;
            fail(std::move(p));
        }
        return value;
    }

    // A finite real, not below 0.
    double real(const std::string& column) const {
        // from_chars also parses "inf" and "nan", which isfinite turns away; a real too large for
        // a double comes back as an error and so is NotANumber, not OutOfRange.
        const std::string& text = values_[at_.at(column)];
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || end != text.data() + text.size() || error != std::errc{} ||
            !std::isfinite(value))
            problem(Kind::NotANumber, column, text);
        if (value < 0) {
            CsvProblem p = problemOf(Kind::OutOfRange, line_, column, text);
            // max -1 lies below min 0, which english() words as "0 and above".
            p.max = -1; // no upper limit
            fail(std::move(p));
        }
        return value;
    }

    // The cell of a column the reader takes, by its type; none when the cell is empty and the
    // column may be left out.
    SeriesValue value(const SeriesColumn& column) const {
        // Only an optional whole or real column may have an empty cell; a required column's empty
        // cell reaches whole or real and is NotANumber, and a text cell is given as it stands,
        // even empty.
        const std::string name(column.name);
        const std::string& text = values_[at_.at(name)];
        if (text.empty() && column.reading == SeriesColumn::Reading::Optional &&
            column.type != SeriesColumn::Type::Text)
            return {};
        switch (column.type) {
        case SeriesColumn::Type::Whole:
            return whole(name, column.min, column.max);
        case SeriesColumn::Type::Real:
            return real(name);
        case SeriesColumn::Type::Text:
            break;
        }
        // A text is not checked here; store decides whether it names something known.
        return text;
    }

    // Public so that read can report a text that store turns down, with this row's line.
    [[noreturn]] void problem(Kind kind, const std::string& column, const std::string& text) const {
        fail(problemOf(kind, line_, column, text));
    }

private:
    std::int64_t line_;
    const std::vector<std::string>& values_;
    const std::map<std::string, std::size_t>& at_;
};

} // namespace

std::string CsvProblem::english() const {
    const std::string where = "line " + std::to_string(line) + ": ";
    switch (kind) {
    case Kind::CannotRead:
        return "cannot read: " + text;
    case Kind::Empty:
        return "the file is empty";
    case Kind::MissingColumn:
        return "no column " + column + " in the header";
    case Kind::RepeatedColumn:
        return "column " + column + " is in the header twice";
    case Kind::FieldCount:
        return where + std::to_string(found) + " fields where the header has " +
               std::to_string(expected);
    case Kind::NotANumber:
        return where + column + " \"" + text + "\" is not a number";
    case Kind::OutOfRange:
        return where + column + " " + text + " is outside " +
               (max < min ? "0 and above" : std::to_string(min) + ".." + std::to_string(max));
    case Kind::UnknownProtocol:
        return where + "protocol \"" + text + "\" is not known";
    case Kind::NoPoints:
        return "the file has a header and no point";
    }
    // Reached only by a kind outside the enumeration.
    return {};
}

const std::vector<std::string>& SeriesCsv::columns() {
    // Built once, on the first call, from the Required columns in the order of
    // SeriesColumns::all().
    static const std::vector<std::string> names = [] {
        std::vector<std::string> required;
        for (const SeriesColumn& column : SeriesColumns::all())
            if (column.reading == SeriesColumn::Reading::Required)
                required.emplace_back(column.name);
        return required;
    }();
    return names;
}

std::ifstream SeriesCsv::open(const std::string& path) {
    const auto cannot = [](int error) {
        CsvProblem problem = problemOf(Kind::CannotRead, 0, {}, std::strerror(error));
        problem.error = error;
        fail(std::move(problem));
    };
    std::error_code error;
    // The error_code form keeps is_directory from throwing, so a path that cannot be looked at
    // goes on to the open; a folder is refused as EISDIR before opening.
    if (std::filesystem::is_directory(path, error))
        cannot(EISDIR);
    // Cleared so a stale errno is not reported; when the open fails without setting it, EIO stands
    // in.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        cannot(errno != 0 ? errno : EIO);
    return in;
}

std::vector<PointResult> SeriesCsv::readFile(const std::string& path) {
    std::ifstream in = open(path);
    return read(in);
}

std::shared_ptr<PointStore> SeriesCsv::readFileIntoStore(const std::string& path) {
    std::ifstream in = open(path);
    // The file's size in bytes; tellg gives -1 on failure, which the max below turns into 0.
    in.seekg(0, std::ios::end);
    const std::streamoff bytes = in.tellg();
    in.seekg(0, std::ios::beg);
    std::shared_ptr<PointStore> store;
    read(
        in,
        [&](std::size_t columns) {
            // A line of C fields has at least C - 1 separators, so at most bytes / (C - 1) lines
            // fit: 2000 bytes under a 20-column header allow 2000 / 19 + 1 = 106 points. The max
            // with 2 keeps a one-column header from dividing by zero.
            const std::size_t leastPerLine = std::max<std::size_t>(columns, 2) - 1;
            store = std::make_shared<PointStore>(
                static_cast<std::size_t>(std::max<std::streamoff>(bytes, 0)) / leastPerLine + 1);
        },
        [&](PointResult&& point) { store->push(std::move(point)); });
    return store;
}

std::vector<PointResult> SeriesCsv::read(std::istream& in) {
    std::vector<PointResult> points;
    read(
        in, [](std::size_t) {}, [&](PointResult&& point) { points.push_back(std::move(point)); });
    return points;
}

void SeriesCsv::read(std::istream& in, const std::function<void(std::size_t columns)>& start,
                     const std::function<void(PointResult&&)>& add) {
    std::string line;
    if (!std::getline(in, line))
        fail(problemOf(Kind::Empty));
    // A UTF-8 byte order mark is removed only from the header line.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    const auto chomp = [](std::string& text) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
    };
    chomp(line);
    // A header that was only a byte order mark or "\r" counts as an empty file.
    if (line.empty())
        fail(problemOf(Kind::Empty));
    // A spreadsheet saved in a Russian locale separates fields by ';' and writes decimal
    // commas: a header with ';' and no ',' marks such a file.
    const bool spreadsheet =
        line.find(',') == std::string::npos && line.find(';') != std::string::npos;
    const char separator = spreadsheet ? ';' : ',';
    const std::vector<std::string> header = TextFields::split(line, separator);
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < header.size(); ++i)
        if (!at.emplace(header[i], i).second)
            fail(problemOf(Kind::RepeatedColumn, 1, header[i]));
    // Required columns are checked before any row, so a missing one is reported even when rows
    // follow.
    for (const std::string& column : columns())
        if (!at.count(column))
            fail(problemOf(Kind::MissingColumn, 1, column));
    // The columns read back, Required and Optional, in the order of all(); store is called in that
    // order for every row.
    std::vector<const SeriesColumn*> taken;
    for (const SeriesColumn& column : SeriesColumns::all())
        if (column.reading != SeriesColumn::Reading::No)
            taken.push_back(&column);
    start(header.size());

    std::int64_t points = 0;
    // File line number: the header is 1, so the first data line is 2.
    std::int64_t number = 1;
    while (std::getline(in, line)) {
        ++number;
        chomp(line);
        // One empty line just before the end is taken as the last line's end; any other empty line
        // goes on to the field count check.
        if (line.empty() && in.peek() == std::char_traits<char>::eof())
            break; // the last line's end
        std::vector<std::string> values = TextFields::split(line, separator);
        // Decimal commas become points only after splitting on ';', and in every cell, text cells
        // included.
        if (spreadsheet)
            for (std::string& value : values)
                std::replace(value.begin(), value.end(), ',', '.');
        if (values.size() != header.size()) {
            CsvProblem p = problemOf(Kind::FieldCount, number);
            p.expected = static_cast<std::int64_t>(header.size());
            p.found = static_cast<std::int64_t>(values.size());
            fail(std::move(p));
        }
        const Row row(number, values, at);
        PointResult r;
        // Points are numbered 0, 1, ... in file order, whatever index the file might carry.
        r.index = points;
        for (const SeriesColumn* column : taken) {
            const std::string name(column->name);
            // An optional column missing from the header is stored as none; required ones are
            // present by the check above.
            const SeriesValue value = at.count(name) != 0 ? row.value(*column) : SeriesValue{};
            // store returns false only for a text that names nothing known, reported with this
            // column's cell text.
            if (!column->store(r, value))
                row.problem(Kind::UnknownProtocol, name, values[at.at(name)]);
        }
        // The theory is recomputed from the parameters just stored, never read from the file.
        r.theory = r.point.theory();
        add(std::move(r));
        ++points;
    }
    if (points == 0)
        fail(problemOf(Kind::NoPoints, 2));
}

} // namespace ulvamir
