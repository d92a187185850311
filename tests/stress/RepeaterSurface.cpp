// A display surface that keeps only the two repeaters, for runs of any size.
#include "RepeaterSurface.h"

namespace ulvamir::stress {

// Every per-station call picks its repeater or counter through stationIndex, so the two stations
// never share state; row counts and texts go to StorageRepeater as given.
void RepeaterSurface::setSaverRowCount(Station station, std::int32_t rows) {
    savers_[stationIndex(station)].setRowCount(rows);
}

void RepeaterSurface::saverPush(Station station, std::u16string_view text) {
    savers_[stationIndex(station)].push(text);
}

std::u16string RepeaterSurface::saverPop(Station station) {
    return savers_[stationIndex(station)].pop();
}

void RepeaterSurface::setSaverCell(Station station, std::int32_t row, std::u16string_view text) {
    savers_[stationIndex(station)].setCell(row, text);
}

std::u16string RepeaterSurface::saverCell(Station station, std::int32_t row) const {
    // Builds a new string from the cell, so the caller holds nothing that points into the
    // repeater.
    return std::u16string(savers_[stationIndex(station)].cell(row));
}

// The line's text is dropped and only a count is kept, so the memory stays flat however many lines
// a run logs.
void RepeaterSurface::appendLog(Station station, std::u16string_view) {
    ++logLines_[stationIndex(station)];
}

void RepeaterSurface::clearLog(Station station) {
    logLines_[stationIndex(station)] = 0;
}

const StorageRepeater& RepeaterSurface::repeater(Station station) const {
    return savers_[stationIndex(station)];
}

std::uint64_t RepeaterSurface::logLines(Station station) const {
    return logLines_[stationIndex(station)];
}

} // namespace ulvamir::stress
