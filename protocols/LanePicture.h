// The lanes' texts and pictures: titles, counters, states, caption, legend, an export's rows.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

#include "ChartPainter.h"
#include "LaneRows.h"
#include "LaneSetup.h"
#include "RunChannel.h"

// One place for every text the window and the exported chart show about the lanes, so that
// the screen and the file say the same.
class LanePicture {
    Q_DECLARE_TR_FUNCTIONS(LanePicture)

public:
    // The channel a setup names: its seed's draws, or its losses (which must parse; the
    // command line and the form check them first). Throws LossScenarioError.
    static ulvamir::RunChannel channelOf(const LaneSetup& setup);

    static QString title(const ulvamir::Protocol& protocol);
    // "k = 5, h = 3, p = 99 (10^-2), N = 20, зерно 1" or "..., потери 2:1, 7:1".
    static QString parameters(const LaneSetup& setup);
    // The export's caption: the protocols, then the parameters.
    static QString caption(const LaneSetup& setup);
    static QString legend();
    // What repetitions are called in a lane's counters: «повторов», «переспросов».
    static QString repeatsWord(const ulvamir::Protocol& protocol);
    // The exact theory's throughput at the setup's parameters (the generator's channel).
    static double theoryThroughput(const ulvamir::Protocol& protocol, const LaneSetup& setup);
    // The lines above a lane: counters, the transmitter's window, the receiver's state.
    static QStringList headLines(const ulvamir::Protocol& protocol, const LaneSetup& setup,
                                 const LaneView& view);
    static QString number(double value, int decimals = 3);
    // A figure of the correspondence table with its exponent raised: "5*10^-3" -> "5·10⁻³".
    static QString figure(const std::string& text);

    // The picture of a snapshot: every lane's rows from firstShown, `rows` rows.
    static ChartPicture of(const LaneSetup& setup, const LaneSnapshot& snapshot, int rows,
                           bool heads);
    // The picture of steps first..last for a file, with the caption and the legend, made by
    // running every lane up to last (looking at cancel; nothing when cancelled). Throws what
    // a run throws. runEnd, when given, receives the last step of the slowest lane, or 0 when
    // some lane runs on past `last`: steps from after it would be empty rows.
    // Whether a chart from step `first` would show only steps after the run's end (runEnd as
    // compute gives it): such a chart is refused, not written.
    static bool startsAfterEnd(std::int64_t first, std::int64_t runEnd) {
        return runEnd > 0 && first > runEnd;
    }
    static std::optional<ChartPicture> compute(const LaneSetup& setup, std::int64_t first,
                                               std::int64_t last,
                                               const std::atomic<bool>* cancel = nullptr,
                                               std::int64_t* runEnd = nullptr);
};
