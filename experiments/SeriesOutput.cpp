// Writes series results as csv, json or an aligned table, point by point, the same bytes for
// every consumer.
//
// csv and json carry every real as the shortest text that reads back as the same double
// (std::to_chars and the json library's own shortest form), which does not depend on the
// process locale. The table rounds for a person and aligns its columns.
//
// json is written as the json library would dump the whole document with an indent of 2:
// the document up to its points array is written by hand in that layout (only integers and
// one string in it), then each point is dumped alone and indented to its depth (two levels, four
// spaces; no string holds a line end, so indenting line by line is exact), and the closing brackets
// follow. The bytes are those of one dump of the whole document.
#include "SeriesOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "AtomicFile.h"
#include "PathText.h"
#include "SeriesColumns.h"

namespace ulvamir {

namespace {

const char* const kRunColumns = "k,p,h,N,seed,Nres,Nsent,steps,protocol";
const std::vector<std::string> kRunTableColumns = {"k",    "p",     "h",     "N",       "seed",
                                                   "Nres", "Nsent", "steps", "protocol"};

constexpr std::size_t kChunk = 1 << 16; // text handed to the sink at a time by the table

// A real with a fixed number of decimals, C locale.
std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc{} ? std::string(buffer, end) : std::string("?");
}

std::uint32_t seedOf(const PointResult& r, std::size_t run) {
    return r.seed + static_cast<std::uint32_t>(run);
}

std::string idOf(const PointResult& r) {
    return std::string(r.point.protocol->id);
}

// The point columns written in a format, in their order.
std::vector<const SeriesColumn*> columnsOf(SeriesColumn::Formats format) {
    std::vector<const SeriesColumn*> columns;
    for (const SeriesColumn& column : SeriesColumns::all())
        if ((column.formats & format) != 0)
            columns.push_back(&column);
    return columns;
}

const std::vector<const SeriesColumn*>& csvColumns() {
    static const std::vector<const SeriesColumn*> columns = columnsOf(SeriesColumn::Csv);
    return columns;
}

std::string pointCsvHeader() {
    std::string text;
    for (const SeriesColumn* column : csvColumns())
        text += (text.empty() ? "" : ",") + std::string(column->name);
    return text;
}

std::string pointCsv(const PointResult& r) {
    std::string text;
    for (const SeriesColumn* column : csvColumns()) {
        if (column != csvColumns().front())
            text += ',';
        text += SeriesColumns::csvText(column->valueOf(r));
    }
    return text + '\n';
}

// The point's runs as csv rows, handed to sink a chunk at a time (a point may have a million).
void perRunCsv(const PointResult& r, const SeriesOutput::Sink& sink) {
    const SeriesPoint& pt = r.point;
    const std::string head = std::to_string(pt.k) + ',' + std::to_string(pt.p) + ',' +
                             std::to_string(pt.h) + ',' + std::to_string(pt.N) + ',';
    const std::string tail = ',' + idOf(r) + '\n';
    std::string text;
    for (std::size_t i = 0; i < r.perRun.size(); ++i) {
        const RunCounts& c = r.perRun[i];
        text += head + std::to_string(seedOf(r, i)) + ',' + std::to_string(c.Nres) + ',' +
                std::to_string(c.Nsent) + ',' + std::to_string(c.steps) + tail;
        if (text.size() >= kChunk) {
            sink(text);
            text.clear();
        }
    }
    if (!text.empty())
        sink(text);
}

nlohmann::ordered_json pointJson(const PointResult& r) {
    using nlohmann::ordered_json;
    ordered_json point;
    static const std::vector<const SeriesColumn*> columns = columnsOf(SeriesColumn::Json);
    for (const SeriesColumn* column : columns) {
        const SeriesValue value = column->valueOf(r);
        ordered_json& cell = point[std::string(column->name)];
        if (std::holds_alternative<std::int64_t>(value))
            cell = std::get<std::int64_t>(value);
        else if (std::holds_alternative<double>(value))
            cell = std::get<double>(value);
        else if (std::holds_alternative<std::string>(value))
            cell = std::get<std::string>(value);
        else
            cell = nullptr;
    }
    return point;
}

// The point's json as an element of the points array: every line indented by four spaces.
std::string indentedJson(const nlohmann::ordered_json& point) {
    const std::string text = point.dump(2);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    out += "    ";
    for (const char c : text) {
        out += c;
        if (c == '\n')
            out += "    ";
    }
    return out;
}

// The point as an element of the points array, with its runs when perRun, handed to sink a
// chunk at a time. The runs' array is written by hand in the layout of the json library's dump
// (indent 2, at the depth of a point's member), so that a million runs need no document in
// memory: each run is {"seed", <the protocol's name of repetitions>, "Nsent", "steps"}.
void pointJsonText(const PointResult& r, bool perRun, bool first, const SeriesOutput::Sink& sink) {
    std::string text = (first ? "[\n" : ",\n") + indentedJson(pointJson(r));
    if (!perRun) {
        sink(text);
        return;
    }
    const std::string close = "\n    }"; // the point's closing brace
    text.resize(text.size() - close.size());
    text += ",\n      \"per_run\": [";
    const std::string repeats =
        "          " + nlohmann::ordered_json(std::string(r.point.protocol->repeatsName)).dump() +
        ": ";
    for (std::size_t i = 0; i < r.perRun.size(); ++i) {
        const RunCounts& c = r.perRun[i];
        text +=
            (i == 0 ? "\n        {\n          \"seed\": " : ",\n        {\n          \"seed\": ") +
            std::to_string(seedOf(r, i)) + ",\n" + repeats + std::to_string(c.Nres) +
            ",\n          \"Nsent\": " + std::to_string(c.Nsent) +
            ",\n          \"steps\": " + std::to_string(c.steps) + "\n        }";
        if (text.size() >= kChunk) {
            sink(text);
            text.clear();
        }
    }
    text += r.perRun.empty() ? "]" : "\n      ]";
    text += close;
    sink(text);
}

// The table's columns for a series of these protocols: a protocol parameter's column only
// when one of them declares it, so a series without such a protocol keeps its columns.
std::vector<const SeriesColumn*> tableColumns(const std::vector<const Protocol*>& protocols) {
    std::vector<const SeriesColumn*> columns;
    for (const SeriesColumn* column : columnsOf(SeriesColumn::Table)) {
        const bool declared =
            !column->parameter ||
            std::any_of(protocols.begin(), protocols.end(), [&](const Protocol* protocol) {
                const auto& own = protocol->parameters;
                return std::any_of(own.begin(), own.end(), [&](const ProtocolParameter& p) {
                    return &p == column->parameter;
                });
            });
        if (declared)
            columns.push_back(column);
    }
    return columns;
}

std::vector<std::string> tableHeader(const std::vector<const SeriesColumn*>& columns) {
    std::vector<std::string> cells;
    for (const SeriesColumn* column : columns)
        cells.emplace_back(column->tableHeading);
    return cells;
}

std::vector<std::string> tableRow(const std::vector<const SeriesColumn*>& columns,
                                  const PointResult& r) {
    std::vector<std::string> cells;
    for (const SeriesColumn* column : columns) {
        const SeriesValue value = column->valueOf(r);
        if (std::holds_alternative<double>(value))
            cells.push_back(fixed(std::get<double>(value), column->decimals));
        else if (std::holds_alternative<std::monostate>(value))
            cells.emplace_back("-");
        else
            cells.push_back(SeriesColumns::csvText(value));
    }
    return cells;
}

std::vector<std::string> runTableRow(const PointResult& r, std::size_t i) {
    const SeriesPoint& pt = r.point;
    const RunCounts& c = r.perRun[i];
    return {std::to_string(pt.k),    std::to_string(pt.p),         std::to_string(pt.h),
            std::to_string(pt.N),    std::to_string(seedOf(r, i)), std::to_string(c.Nres),
            std::to_string(c.Nsent), std::to_string(c.steps),      idOf(r)};
}

// Aligns the complete '\n'-ended rows of text (cells separated by '\t') to widths, right
// aligned with two spaces between columns, appending them to out.
void alignRows(std::string_view text, const std::vector<std::size_t>& widths, std::string& out) {
    std::size_t column = 0, cell = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\t' && text[i] != '\n')
            continue;
        if (i == text.size())
            break;
        if (column != 0)
            out += "  ";
        const std::size_t size = i - cell;
        if (column < widths.size() && widths[column] > size)
            out.append(widths[column] - size, ' ');
        out.append(text.substr(cell, size));
        ++column;
        cell = i + 1;
        if (text[i] == '\n') {
            out += '\n';
            column = 0;
        }
    }
}

// An unnamed file in folder for rows that do not fit in memory; it disappears when closed,
// whatever way the process ends. Null (errno set) when the folder takes none.
std::FILE* openSpill(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string name = folder + "/ulvamir-table-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(name.c_str());
    }
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "w+") : nullptr;
    if (file == nullptr && fd >= 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

[[noreturn]] void spillFailed() {
    throw FileWriteError(std::string("cannot read the table's temporary file back: ") +
                         std::strerror(errno));
}

// Copies the first bytes of from (from its start) to the end of to; false on a failure.
bool copySpill(std::FILE* from, std::FILE* to, std::int64_t bytes) {
    if (std::fseek(from, 0, SEEK_SET) != 0)
        return false;
    std::string chunk(kChunk, '\0');
    while (bytes > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(bytes, kChunk));
        if (std::fread(chunk.data(), 1, want, from) != want ||
            std::fwrite(chunk.data(), 1, want, to) != want)
            return false;
        bytes -= static_cast<std::int64_t>(want);
    }
    return std::fflush(to) == 0;
}

} // namespace

SeriesOutput::SeriesOutput(Format format, bool perRun, const SeriesPlan& plan, Sink sink)
    : format_(format), perRun_(perRun), sink_(std::move(sink)) {
    if (format_ == Format::Json)
        plan_ = plan;
    if (format_ == Format::Table)
        tableColumns_ = tableColumns(plan.protocols);
}

SeriesOutput::~SeriesOutput() {
    if (spill_ != nullptr)
        std::fclose(spill_);
}

std::optional<SeriesOutput::Format> SeriesOutput::parseFormat(const std::string& name) {
    if (name == "table")
        return Format::Table;
    if (name == "csv")
        return Format::Csv;
    if (name == "json")
        return Format::Json;
    return std::nullopt;
}

void SeriesOutput::start() {
    started_ = true;
    switch (format_) {
    case Format::Csv:
        sink_((perRun_ ? std::string(kRunColumns) : pointCsvHeader()) + '\n');
        break;
    case Format::Json:
        writeJsonHeader();
        break;
    case Format::Table:
        addRow(perRun_ ? kRunTableColumns : tableHeader(tableColumns_));
        break;
    }
}

// The document up to the points array, as the json library dumps it, the plan's lists in
// pieces (a list may hold a million values).
void SeriesOutput::writeJsonHeader() {
    std::string text = "{\n  \"format\": \"ulvamir-series\",\n  \"format_version\": 1,\n"
                       "  \"program_version\": " +
                       nlohmann::ordered_json(ULVAMIR_VERSION).dump() + ",\n  \"series\": {\n";
    const auto list = [&](const char* name, const std::vector<std::int32_t>& values) {
        text += std::string("    \"") + name + "\": [";
        if (values.empty()) {
            text += "],\n";
            return;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            text += (i == 0 ? "\n      " : ",\n      ") + std::to_string(values[i]);
            if (text.size() >= kChunk) {
                sink_(text);
                text.clear();
            }
        }
        text += "\n    ],\n";
    };
    list("k", plan_.k);
    list("N", plan_.N);
    list("p", plan_.p);
    list("h", plan_.h);
    text += "    \"protocol\": [";
    for (std::size_t i = 0; i < plan_.protocols.size(); ++i)
        text += (i == 0 ? "\n      \"" : ",\n      \"") + std::string(plan_.protocols[i]->id) + '"';
    text += plan_.protocols.empty() ? "],\n" : "\n    ],\n";
    if (plan_.losses)
        text += "    \"losses\": " + nlohmann::ordered_json(plan_.losses->text()).dump() + ",\n";
    text += "    \"runs\": " + std::to_string(plan_.runs) +
            ",\n    \"seed\": " + std::to_string(plan_.seed) + "\n  },\n  \"points\": ";
    sink_(text);
    plan_ = SeriesPlan{};
}

void SeriesOutput::add(const PointResult& r) {
    if (!started_)
        start();
    switch (format_) {
    case Format::Csv:
        if (perRun_)
            perRunCsv(r, sink_);
        else
            sink_(pointCsv(r));
        break;
    case Format::Json:
        pointJsonText(r, perRun_, written_ == 0, sink_);
        break;
    case Format::Table:
        if (perRun_)
            for (std::size_t i = 0; i < r.perRun.size(); ++i)
                addRow(runTableRow(r, i));
        else
            addRow(tableRow(tableColumns_, r));
        break;
    }
    ++written_;
}

void SeriesOutput::addRow(const std::vector<std::string>& cells) {
    if (widths_.size() < cells.size())
        widths_.resize(cells.size(), 0);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        widths_[c] = std::max(widths_[c], cells[c].size());
        if (c != 0)
            rows_ += '\t';
        rows_ += cells[c];
    }
    rows_ += '\n';
    if (rows_.size() > kTableMemory)
        spill();
}

void SeriesOutput::setSpoolFolder(std::string folder) {
    spoolFolder_ = std::move(folder);
}

// The rows go to the first folder that takes them: $TMPDIR (/tmp when unset), the output's
// folder, /tmp. When one fails (missing, read-only, full), what it holds moves on to the next.
void SeriesOutput::spill() {
    if (spillFolders_.empty() && spill_ == nullptr) {
        const char* env = std::getenv("TMPDIR");
        const bool set = env != nullptr && *env != '\0';
        spillFolders_.push_back(set ? env : "/tmp");
        if (!spoolFolder_.empty())
            spillFolders_.push_back(spoolFolder_);
        if (set)
            spillFolders_.push_back("/tmp");
    }
    while (true) {
        if (spill_ != nullptr &&
            std::fwrite(rows_.data(), 1, rows_.size(), spill_) == rows_.size() &&
            std::fflush(spill_) == 0) {
            spilled_ += static_cast<std::int64_t>(rows_.size());
            rows_.clear();
            return;
        }
        if (spill_ != nullptr)
            spillErrors_ += "; " + PathText::shown(spillFolder_) + ": " + std::strerror(errno);
        // The next folder, with what the last one held.
        std::FILE* next = nullptr;
        while (next == nullptr) {
            if (spillFolders_.empty())
                throw FileWriteError("cannot write the table's temporary file: " +
                                     spillErrors_.substr(2));
            const std::string folder = spillFolders_.front();
            spillFolders_.erase(spillFolders_.begin());
            next = openSpill(folder);
            if (next != nullptr && spill_ != nullptr && !copySpill(spill_, next, spilled_)) {
                std::fclose(next);
                next = nullptr;
            }
            if (next == nullptr)
                spillErrors_ += "; " + PathText::shown(folder) + ": " + std::strerror(errno);
            else
                spillFolder_ = folder;
        }
        if (spill_ != nullptr)
            std::fclose(spill_);
        spill_ = next;
    }
}

void SeriesOutput::finish() {
    if (!started_)
        start();
    if (format_ == Format::Csv)
        return;
    if (format_ == Format::Json) {
        sink_(written_ == 0 ? "[]\n}\n" : "\n  ]\n}\n");
        return;
    }
    std::string out;
    if (spill_ != nullptr) {
        // The rows kept on the disk first, read back in chunks of whole rows.
        spill();
        if (std::fflush(spill_) != 0 || std::fseek(spill_, 0, SEEK_SET) != 0)
            spillFailed();
        std::string chunk, rest;
        chunk.resize(kChunk);
        while (true) {
            const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), spill_);
            if (read == 0)
                break;
            rest.append(chunk.data(), read);
            const auto end = rest.rfind('\n');
            if (end == std::string::npos)
                continue;
            alignRows(std::string_view(rest).substr(0, end + 1), widths_, out);
            rest.erase(0, end + 1);
            sink_(out);
            out.clear();
        }
        if (std::ferror(spill_))
            spillFailed();
        std::fclose(spill_);
        spill_ = nullptr;
    }
    for (std::size_t from = 0; from < rows_.size();) {
        auto end = rows_.find('\n', std::min(rows_.size() - 1, from + kChunk));
        end = end == std::string::npos ? rows_.size() : end + 1;
        alignRows(std::string_view(rows_).substr(from, end - from), widths_, out);
        sink_(out);
        out.clear();
        from = end;
    }
    std::string().swap(rows_);
}

std::string SeriesOutput::real(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("nan");
}

namespace {

void writeAll(std::ostream& out, SeriesOutput::Format format, bool perRun, const SeriesPlan& plan,
              const std::vector<PointResult>& points) {
    SeriesOutput writer(format, perRun, plan, [&out](std::string_view text) { out << text; });
    for (const PointResult& r : points)
        writer.add(r);
    writer.finish();
}

} // namespace

void SeriesOutput::writeCsv(std::ostream& out, const std::vector<PointResult>& points) {
    writeAll(out, Format::Csv, false, {}, points);
}

void SeriesOutput::writePerRunCsv(std::ostream& out, const std::vector<PointResult>& points) {
    writeAll(out, Format::Csv, true, {}, points);
}

void SeriesOutput::writeJson(std::ostream& out, const SeriesPlan& plan,
                             const std::vector<PointResult>& points, bool perRun) {
    writeAll(out, Format::Json, perRun, plan, points);
}

void SeriesOutput::writeTable(std::ostream& out, const std::vector<PointResult>& points) {
    // The protocols the points have, for the columns of their own parameters.
    SeriesPlan plan;
    plan.protocols.clear();
    for (const PointResult& r : points)
        if (std::find(plan.protocols.begin(), plan.protocols.end(), r.point.protocol) ==
            plan.protocols.end())
            plan.protocols.push_back(r.point.protocol);
    writeAll(out, Format::Table, false, plan, points);
}

void SeriesOutput::writePerRunTable(std::ostream& out, const std::vector<PointResult>& points) {
    writeAll(out, Format::Table, true, {}, points);
}

} // namespace ulvamir
