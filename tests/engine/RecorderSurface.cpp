// A display surface for tests: keeps every element's state and the ordered list of writes.
#include "RecorderSurface.h"

#include <algorithm>

#include "Text.h"

namespace ulvamir::test {

void RecorderSurface::beginBatch() {
    if (inBatch_)
        batchMisuse_ = true;
    inBatch_ = true;
}

void RecorderSurface::endBatch() {
    if (!inBatch_)
        batchMisuse_ = true;
    inBatch_ = false;
    ++batches_;
    if (onBatchEnd)
        onBatchEnd(batches_);
}

void RecorderSurface::setTimelineCell(Station station, int row, std::u16string_view text) {
    writes_.push_back({Kind::Timeline, station, row, std::u16string(text), {}});
    timeline_.at(i(station)).at(static_cast<std::size_t>(row)).assign(text);
}

void RecorderSurface::setSaverRowCount(Station station, std::int32_t rows) {
    writes_.push_back({Kind::SaverRows, station, rows, {}, {}});
    savers_[i(station)].resize(static_cast<std::size_t>(std::max<std::int32_t>(rows, 1)));
}

void RecorderSurface::shiftUp(std::vector<std::u16string>& rows) {
    for (std::size_t row = 0; row + 1 < rows.size(); ++row)
        rows[row] = rows[row + 1];
}

void RecorderSurface::saverPush(Station station, std::u16string_view text) {
    writes_.push_back({Kind::SaverPush, station, 0, std::u16string(text), {}});
    auto& rows = savers_[i(station)];
    shiftUp(rows);
    rows.back().assign(text);
}

std::u16string RecorderSurface::saverPop(Station station) {
    auto& rows = savers_[i(station)];
    std::u16string oldest = rows.front();
    shiftUp(rows);
    rows.back().clear();
    writes_.push_back({Kind::SaverPop, station, 0, oldest, {}});
    return oldest;
}

void RecorderSurface::setSaverCell(Station station, std::int32_t row, std::u16string_view text) {
    writes_.push_back({Kind::SaverCell, station, row, std::u16string(text), {}});
    savers_[i(station)].at(static_cast<std::size_t>(row)).assign(text);
}

std::u16string RecorderSurface::saverCell(Station station, std::int32_t row) const {
    const auto& rows = savers_[i(station)];
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? rows[row] : u"";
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

void RecorderSurface::enableTimer() {
    writes_.push_back({Kind::Timer, Station::A, 0, {}, {}});
    ++timerEnables_;
    if (onTimer)
        onTimer();
}

std::ostream& operator<<(std::ostream& out, const RecorderSurface::Write& write) {
    static const char* const names[] = {
        "Timeline", "SaverRows", "SaverPush", "SaverPop",    "SaverCell",        "Info",
        "Log",      "ClearLog",  "Status",    "ProgressMax", "ProgressPosition", "Timer"};
    out << names[static_cast<int>(write.kind)] << '(' << (write.station == Station::A ? 'A' : 'B')
        << ", " << write.number << ", \"" << toUtf8(write.text) << "\", rgb "
        << int(write.colour.red) << '/' << int(write.colour.green) << '/' << int(write.colour.blue)
        << ')';
    return out;
}

} // namespace ulvamir::test
