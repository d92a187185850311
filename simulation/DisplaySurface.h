// The display elements the worker writes while a run goes on, as an abstract interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Station.h"

namespace ulvamir {

// One implementation per consumer: the window's shared display, the tests' recorder.
// Element names in comments are the window's controls (A..., B... by station).
class DisplaySurface {
public:
    static constexpr int kTimelineRows = 18;

    virtual ~DisplaySurface() = default;

    // The writes between beginBatch and endBatch come from one thread and may be made
    // visible together; the worker brackets each step with them, pausing the batch around
    // its delays. A surface may ignore them.
    virtual void beginBatch() {}
    virtual void endBatch() {}

    // AGrid/BGrid: cell (1, row) of the station's timeline, row 0..17.
    virtual void setTimelineCell(Station station, int row, std::u16string_view text) = 0;

    // Asaver/Bsaver: the storage-repeater grid. A row count below 1 gives 1 row; rows
    // that appear are empty. Push and pop shift every row up by one, as the cell-by-cell
    // procedure does: push writes the new entry into the last row, pop returns row 0 and
    // leaves the last row empty.
    virtual void setSaverRowCount(Station station, std::int32_t rows) = 0;
    virtual void saverPush(Station station, std::u16string_view text) = 0;
    virtual std::u16string saverPop(Station station) = 0;
    virtual void setSaverCell(Station station, std::int32_t row, std::u16string_view text) = 0;
    virtual std::u16string saverCell(Station station, std::int32_t row) const = 0;
    // One repetition on both repeaters: pop A, pop B, then write each popped entry back into
    // row (the re-store), A first. A surface may do this at once; the result must be the same.
    virtual void saverRepeat(std::int32_t row, std::u16string& poppedA, std::u16string& poppedB) {
        poppedA = saverPop(Station::A);
        poppedB = saverPop(Station::B);
        setSaverCell(Station::A, row, poppedA);
        setSaverCell(Station::B, row, poppedB);
    }

    // Ainf/Binf: the newest data field.
    virtual void setInfo(Station station, std::u16string_view text) = 0;

    // Aget/Bget: the log of accepted data fields.
    virtual void appendLog(Station station, std::u16string_view line) = 0;
    virtual void clearLog(Station station) = 0;

    // StatLable: font colour, then text.
    virtual void setStatus(Rgb colour, std::u16string_view text) = 0;

    // Progress: 0..maximum.
    virtual void setProgressMax(std::int32_t maximum) = 0;
    virtual std::int32_t progressPosition() const = 0;
    virtual void setProgressPosition(std::int32_t position) = 0;

    // TrackBar: the demo speed, 1..5.
    virtual int trackBarPosition() const = 0;

    // Timer1: enabled at the natural end of a run.
    virtual void enableTimer() = 0;
};

} // namespace ulvamir
