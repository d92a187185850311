// A display surface that keeps only the two repeaters, for runs of any size.
#pragma once

#include <array>
#include <cstdint>

#include "DisplaySurface.h"
#include "StorageRepeater.h"

namespace ulvamir::stress {

// Keeps the repeaters as the window's display does (StorageRepeater), counts the log lines and
// the progress, and forgets everything else, so that what a run stores can be measured.
class RepeaterSurface final : public DisplaySurface {
public:
    void setTimelineCell(Station, int, std::u16string_view) override {}
    void setSaverRowCount(Station station, std::int32_t rows) override;
    void saverPush(Station station, std::u16string_view text) override;
    std::u16string saverPop(Station station) override;
    void setSaverCell(Station station, std::int32_t row, std::u16string_view text) override;
    std::u16string saverCell(Station station, std::int32_t row) const override;
    void setInfo(Station, std::u16string_view) override {}
    void appendLog(Station station, std::u16string_view line) override;
    void clearLog(Station station) override;
    void setStatus(Rgb, std::u16string_view) override {}
    void setProgressMax(std::int32_t maximum) override { progressMax_ = maximum; }
    std::int32_t progressPosition() const override { return progress_; }
    void setProgressPosition(std::int32_t position) override { progress_ = position; }
    int trackBarPosition() const override { return 5; }
    void enableTimer() override { timerEnabled_ = true; }

    const StorageRepeater& repeater(Station station) const;
    std::uint64_t logLines(Station station) const;
    std::int32_t progressMax() const { return progressMax_; }
    bool timerEnabled() const { return timerEnabled_; }

private:
    std::array<StorageRepeater, 2> savers_;
    std::array<std::uint64_t, 2> logLines_{0, 0};
    std::int32_t progressMax_ = 0;
    std::int32_t progress_ = 0;
    bool timerEnabled_ = false;
};

} // namespace ulvamir::stress
