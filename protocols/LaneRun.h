// One lane's run: the traced run of one protocol, moved to any step, with checkpoints.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "LaneRows.h"
#include "LaneSetup.h"
#include "RunChannel.h"

namespace ulvamir {
class ProtocolRun;
class TracedRun;
} // namespace ulvamir

// Plain C++, used by the lanes' worker only. The run goes forward one traced step at a time;
// every so many steps it keeps a copy of the run (a checkpoint), so that an earlier step is
// reached by copying the nearest checkpoint before it and running on from there, and the rows
// of any steps are made again the same way. Only the last kRecent rows are kept as rows. The
// checkpoints are thinned (every other one dropped, the distance doubled) so that they stay
// within kCheckpointBytes whatever the run's length.
class LaneRun {
public:
    static constexpr std::size_t kRecent = 512;
    static constexpr std::size_t kCheckpointBytes = 16u << 20;

    // The run of protocol at the setup's parameters, on the channel the setup names (its
    // seed's draws, or its losses, parsed by the caller).
    LaneRun(const ulvamir::Protocol& protocol, const LaneSetup& setup,
            const ulvamir::RunChannel& channel);
    ~LaneRun();
    LaneRun(const LaneRun&) = delete;
    LaneRun& operator=(const LaneRun&) = delete;

    const ulvamir::Protocol& protocol() const { return protocol_; }
    // Whether the protocol sends both ways (two directions a step).
    bool duplex() const { return duplex_; }
    std::int64_t at() const { return counters_.step; }
    bool ended() const { return counters_.ended; }

    // Moves the run to step target (or to its last step, if it ends before). Going forward
    // looks at cancel every few thousand steps and stops there when it is set (the run then
    // stands at some step between); returns whether it reached the target.
    bool moveTo(std::int64_t target, const std::atomic<bool>* cancel = nullptr);

    const LaneCounters& counters() const { return counters_; }
    const DirectionState& state(bool backward) const { return backward ? backward_ : forward_; }

    // The rows of steps first..last (those the run has reached; none past its end), from the
    // kept rows or made again from a checkpoint. The run itself stays where it is.
    std::vector<LaneRow> rows(std::int64_t first, std::int64_t last) const;

private:
    class Recorder;
    struct Checkpoint {
        std::unique_ptr<ulvamir::TracedRun> run;
        LaneCounters counters;
        DirectionState forward, backward;
        std::int64_t stateAt = 0; // the step the states belong to
    };

    // One traced step of run; recorder takes what it reports.
    static bool stepOnce(ulvamir::TracedRun& run, Recorder& recorder);
    void keepCheckpoint();
    void restore(const Checkpoint& checkpoint);
    // The counters after a step the recorder saw.
    void take(const Recorder& recorder);
    // The last checkpoint at a step before `step` (the one at step 0 at least).
    const Checkpoint* checkpointBefore(std::int64_t step) const;
    // Makes the state at the run's step again, when a long move did not copy it.
    void stateFromCheckpoint();

    const ulvamir::Protocol& protocol_;
    std::unique_ptr<ulvamir::ProtocolRun> made_; // the traced run refers to it
    bool duplex_ = false;
    std::unique_ptr<ulvamir::TracedRun> run_;
    LaneCounters counters_;
    DirectionState forward_, backward_;
    std::int64_t stateAt_ = 0;            // the step forward_ and backward_ belong to
    std::deque<LaneRow> recent_;          // the rows up to the run's step, without a gap
    std::vector<Checkpoint> checkpoints_; // at steps 0, every_, 2 every_, ...
    std::int64_t every_ = 1024;
    std::size_t mostCheckpoints_ = 0;
};
