// A display surface for tests: keeps every element's state and the ordered list of writes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DisplaySurface.h"
#include "Repeaters.h"

namespace ulvamir::test {

// The repeaters are the run's own (RunState::repeaters): at each repeater change the
// recorder reads the station's rows from them, so a test checks the repeater contents
// step by step. Batch brackets are counted but not listed among the writes.
class RecorderSurface final : public DisplaySurface {
public:
    // Repeaters of more rows are not copied into the writes.
    static constexpr std::int32_t kMaxRecordedRows = 1000;

    enum class Kind {
        Timeline,
        RepeaterReset,
        RepeaterPush,
        RepeaterRepeat,
        Info,
        Log,
        ClearLog,
        Status,
        ProgressMax,
        ProgressPosition
    };
    struct Write {
        Kind kind;
        Station station = Station::A;
        std::int64_t number = 0; // row, row count, maximum or position
        std::u16string text;     // text written, or the repeater entry pushed or repeated
        Rgb colour;
        std::vector<std::u16string> rows = {}; // the repeater's rows after a repeater change
        friend bool operator==(const Write&, const Write&) = default;
    };

    explicit RecorderSurface(const Repeaters& repeaters) : repeaters_(repeaters) {}

    void setTimelineCell(Station station, int row, std::u16string_view text) override;
    void repeatersReset(std::int32_t rows) override;
    void repeatersPushed(std::u16string_view a, std::u16string_view b) override;
    void repeatersRepeated(std::u16string_view a, std::u16string_view b) override;
    void setInfo(Station station, std::u16string_view text) override;
    void appendLog(Station station, std::u16string_view line) override;
    void clearLog(Station station) override;
    void setStatus(Rgb colour, std::u16string_view text) override;
    void setProgressMax(std::int32_t maximum) override;
    void setProgressPosition(std::int32_t position) override;

    // Called on the writing thread after each batch with the number of batches so far.
    std::function<void(int)> onBatchEnd;

    const std::vector<Write>& writes() const { return writes_; }
    int batches() const { return batches_; }
    bool inBatch() const { return inBatch_; }
    bool batchMisuse() const { return batchMisuse_; }

    const std::u16string& timeline(Station s, int row) const { return timeline_[i(s)][row]; }
    const std::u16string& info(Station s) const { return info_[i(s)]; }
    const std::vector<std::u16string>& log(Station s) const { return logs_[i(s)]; }
    Rgb statusColour() const { return statusColour_; }
    const std::u16string& statusText() const { return statusText_; }
    std::int32_t progressMax() const { return progressMax_; }
    std::int32_t progressPosition() const { return progressPosition_; }

protected:
    void beginBatch() override;
    void endBatch() noexcept override;

private:
    static int i(Station s) { return stationIndex(s); }
    void recordRepeater(Kind kind, Station station, std::int64_t number, std::u16string_view text);

    const Repeaters& repeaters_;
    std::vector<Write> writes_;
    int batches_ = 0;
    bool inBatch_ = false;
    bool batchMisuse_ = false;
    std::array<std::array<std::u16string, kTimelineRows>, 2> timeline_;
    std::array<std::u16string, 2> info_;
    std::array<std::vector<std::u16string>, 2> logs_;
    Rgb statusColour_ = kLime;
    std::u16string statusText_;
    std::int32_t progressMax_ = 100;
    std::int32_t progressPosition_ = 0;
};

std::ostream& operator<<(std::ostream& out, const RecorderSurface::Write& write);

} // namespace ulvamir::test
