// A display surface for tests: keeps every element's state and the ordered list of writes.
#include "RecorderSurface.h"

#include <algorithm>

#include "Text.h"

namespace ulvamir::test {

// A nested begin, or an end without a begin, only sets batchMisuse_. The batch state is still
// updated, so recording goes on.
void RecorderSurface::beginBatch() {
    if (inBatch_)
        batchMisuse_ = true;
    inBatch_ = true;
}

void RecorderSurface::endBatch() noexcept {
    if (!inBatch_)
        batchMisuse_ = true;
    inBatch_ = false;
    // The count goes up before the callback runs, so the first call receives 1. The callback may
    // set run flags, and tests use this to stop or pause the run at an exact step.
    ++batches_;
    if (onBatchEnd)
        onBatchEnd(batches_);
}

void RecorderSurface::setTimelineCell(Station station, int row, std::u16string_view text) {
    writes_.push_back({Kind::Timeline, station, row, std::u16string(text), {}});
    // The write is listed before the bounds-checked store. A row outside kTimelineRows therefore
    // throws out_of_range with the write already listed.
    timeline_.at(i(station)).at(static_cast<std::size_t>(row)).assign(text);
}

void RecorderSurface::recordRepeater(Kind kind, Station station, std::int64_t number,
                                     std::u16string_view text) {
    Write write{kind, station, number, std::u16string(text), {}, {}};
    // The rows are read from the run's own repeaters at call time, so they show the state after
    // the change. Above kMaxRecordedRows the list stays empty.
    if (repeaters_.view(station).rows <= kMaxRecordedRows)
        write.rows = repeaters_.rows(station);
    writes_.push_back(std::move(write));
}

// A reset is listed once per station, A then B, each with the new row count.
void RecorderSurface::repeatersReset(std::int32_t rows) {
    recordRepeater(Kind::RepeaterReset, Station::A, rows, {});
    recordRepeater(Kind::RepeaterReset, Station::B, rows, {});
}

void RecorderSurface::repeatersPushed(std::u16string_view a, std::u16string_view b) {
    recordRepeater(Kind::RepeaterPush, Station::A, 0, a);
    recordRepeater(Kind::RepeaterPush, Station::B, 0, b);
}

void RecorderSurface::repeatersRepeated(std::u16string_view a, std::u16string_view b) {
    recordRepeater(Kind::RepeaterRepeat, Station::A, 0, a);
    recordRepeater(Kind::RepeaterRepeat, Station::B, 0, b);
}

void RecorderSurface::setInfo(Station station, std::u16string_view text) {
    writes_.push_back({Kind::Info, station, 0, std::u16string(text), {}});
    info_[i(station)].assign(text);
}

void RecorderSurface::appendLog(Station station, std::u16string_view line) {
    writes_.push_back({Kind::Log, station, 0, std::u16string(line), {}});
    logs_[i(station)].emplace_back(line);
}

void RecorderSurface::clearLog(Station station) {
    writes_.push_back({Kind::ClearLog, station, 0, {}, {}});
    logs_[i(station)].clear();
}

void RecorderSurface::setStatus(Rgb colour, std::u16string_view text) {
    // The status is a single element, so it is always filed under Station::A.
    writes_.push_back({Kind::Status, Station::A, 0, std::u16string(text), colour});
    statusColour_ = colour;
    statusText_.assign(text);
}

void RecorderSurface::setProgressMax(std::int32_t maximum) {
    writes_.push_back({Kind::ProgressMax, Station::A, maximum, {}, {}});
    progressMax_ = maximum;
}

void RecorderSurface::setProgressPosition(std::int32_t position) {
    writes_.push_back({Kind::ProgressPosition, Station::A, position, {}, {}});
    progressPosition_ = position;
}

std::ostream& operator<<(std::ostream& out, const RecorderSurface::Write& write) {
    // The names are indexed by Kind's value, so they must follow the enum's order.
    static const char* const names[] = {
        "Timeline", "RepeaterReset", "RepeaterPush", "RepeaterRepeat", "Info",
        "Log",      "ClearLog",      "Status",       "ProgressMax",    "ProgressPosition"};
    out << names[static_cast<int>(write.kind)] << '(' << (write.station == Station::A ? 'A' : 'B')
        << ", " << write.number << ", \"" << toUtf8(write.text) << "\", rgb "
        << int(write.colour.red) << '/' << int(write.colour.green) << '/' << int(write.colour.blue);
    // Rows are printed only when they were recorded.
    if (!write.rows.empty()) {
        out << ", rows";
        for (const std::u16string& row : write.rows)
            out << " \"" << toUtf8(row) << '"';
    }
    out << ')';
    return out;
}

} // namespace ulvamir::test
