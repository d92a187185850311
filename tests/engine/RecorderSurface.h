// A display surface for tests: keeps every element's state and the ordered list of writes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DisplaySurface.h"

namespace ulvamir::test {

// The repeater grids are kept as plain rows shifted cell by cell, the way the grid
// control would be driven, so the engine's own repeater is checked against them.
// Batch brackets are counted but not listed among the writes.
class RecorderSurface final : public DisplaySurface {
public:
    enum class Kind {
        Timeline,
        SaverRows,
        SaverPush,
        SaverPop,
        SaverCell,
        Info,
        Log,
        ClearLog,
        Status,
        ProgressMax,
        ProgressPosition,
        Timer
    };
    struct Write {
        Kind kind;
        Station station = Station::A;
        std::int64_t number = 0; // row, row count, maximum or position
        std::u16string text;     // text written, or the text a pop returned
        Rgb colour;
        friend bool operator==(const Write&, const Write&) = default;
    };

    void beginBatch() override;
    void endBatch() override;
    void setTimelineCell(Station station, int row, std::u16string_view text) override;
    void setSaverRowCount(Station station, std::int32_t rows) override;
    void saverPush(Station station, std::u16string_view text) override;
    std::u16string saverPop(Station station) override;
    void setSaverCell(Station station, std::int32_t row, std::u16string_view text) override;
    std::u16string saverCell(Station station, std::int32_t row) const override;
    void setInfo(Station station, std::u16string_view text) override;
    void appendLog(Station station, std::u16string_view line) override;
    void clearLog(Station station) override;
    void setStatus(Rgb colour, std::u16string_view text) override;
    void setProgressMax(std::int32_t maximum) override;
    std::int32_t progressPosition() const override { return progressPosition_; }
    void setProgressPosition(std::int32_t position) override;
    int trackBarPosition() const override { return trackBar; }
    void enableTimer() override;

    // Called on the writing thread after each batch with the number of batches so far.
    std::function<void(int)> onBatchEnd;
    // Called on the writing thread when the timer is enabled.
    std::function<void()> onTimer;
    int trackBar = 5;

    const std::vector<Write>& writes() const { return writes_; }
    int batches() const { return batches_; }
    bool inBatch() const { return inBatch_; }
    bool batchMisuse() const { return batchMisuse_; }

    const std::u16string& timeline(Station s, int row) const { return timeline_[i(s)][row]; }
    const std::vector<std::u16string>& saver(Station s) const { return savers_[i(s)]; }
    const std::u16string& info(Station s) const { return info_[i(s)]; }
    const std::vector<std::u16string>& log(Station s) const { return logs_[i(s)]; }
    Rgb statusColour() const { return statusColour_; }
    const std::u16string& statusText() const { return statusText_; }
    std::int32_t progressMax() const { return progressMax_; }
    int timerEnables() const { return timerEnables_; }

private:
    static int i(Station s) { return stationIndex(s); }
    void shiftUp(std::vector<std::u16string>& rows);

    std::vector<Write> writes_;
    int batches_ = 0;
    bool inBatch_ = false;
    bool batchMisuse_ = false;
    std::array<std::array<std::u16string, kTimelineRows>, 2> timeline_;
    std::array<std::vector<std::u16string>, 2> savers_{std::vector<std::u16string>(1),
                                                       std::vector<std::u16string>(1)};
    std::array<std::u16string, 2> info_;
    std::array<std::vector<std::u16string>, 2> logs_;
    Rgb statusColour_ = kLime;
    std::u16string statusText_;
    std::int32_t progressMax_ = 100;
    std::int32_t progressPosition_ = 0;
    int timerEnables_ = 0;
};

std::ostream& operator<<(std::ostream& out, const RecorderSurface::Write& write);

} // namespace ulvamir::test
