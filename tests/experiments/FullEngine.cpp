// The full engine's counts for one run, the reference the display-free run must match.
#include "FullEngine.h"

#include "Conversions.h"
#include "DisplaySurface.h"
#include "RunState.h"
#include "Sleeper.h"
#include "TransmitLoop.h"

namespace ulvamir::test {

namespace {

// Takes every write and keeps nothing but the progress position.
class BlankSurface final : public DisplaySurface {
public:
    void setTimelineCell(Station, int, std::u16string_view) override {}
    void setSaverRowCount(Station, std::int32_t) override {}
    void saverPush(Station, std::u16string_view) override {}
    std::u16string saverPop(Station) override { return {}; }
    void setSaverCell(Station, std::int32_t, std::u16string_view) override {}
    std::u16string saverCell(Station, std::int32_t) const override { return {}; }
    void setInfo(Station, std::u16string_view) override {}
    void appendLog(Station, std::u16string_view) override {}
    void clearLog(Station) override {}
    void setStatus(Rgb, std::u16string_view) override {}
    void setProgressMax(std::int32_t) override {}
    std::int32_t progressPosition() const override { return position_; }
    void setProgressPosition(std::int32_t position) override { position_ = position; }
    int trackBarPosition() const override { return 5; }
    void enableTimer() override {}

private:
    std::int32_t position_ = 0;
};

class NoSleep final : public Sleeper {
public:
    void sleepSeconds(int) override {}
};

} // namespace

RunCounts fullEngineRun(const RunParameters& params, std::uint32_t seed) {
    RunState state;
    state.NoDelay = true;
    BlankSurface surface;
    NoSleep sleeper;
    TransmitLoop(
        state, surface,
        RunInputs{IntToStr(params.N), IntToStr(params.k), IntToStr(params.p), IntToStr(params.h)},
        sleeper, seed);
    RunCounts counts;
    counts.Nres = state.Nres.load();
    counts.Nsent = state.Nsent.load();
    counts.steps = state.Steps.load();
    return counts;
}

} // namespace ulvamir::test
