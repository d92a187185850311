// What a lane shows of its run: the rows of the steps in sight and the state at the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TraceStep.h"

// One direction of one step, as the chart draws it: copied out of the traced run's report.
struct RowDirection {
    std::int64_t block = -1; // -1: nothing sent
    std::int32_t attempt = 0;
    bool hit = false;
    ulvamir::ReceiverAction action = ulvamir::ReceiverAction::None;
    std::vector<ulvamir::TraceAnswer> answers; // the answers in at this step
};

// One step of a lane: the first direction, and the second for a protocol that sends both ways.
struct LaneRow {
    std::int64_t step = 0; // from 1
    RowDirection forward;  // A -> B
    RowDirection backward; // B -> A (the blocking protocol only)
};

// A direction's state after a step, for the lines above the chart. The blocks in flight and
// the receiver's buffer are kept up to kMostListed each (the counts stay whole), so that a
// window of ten thousand blocks costs no more than one of ten.
struct DirectionState {
    static constexpr std::size_t kMostListed = 12;
    std::int64_t acknowledged = 0;
    std::int64_t next = 0;
    std::vector<ulvamir::TraceFlight> inFlight; // the first kMostListed, oldest first
    std::int64_t inFlightCount = 0;             // blocks in flight (entries with a block)
    std::int64_t expected = 0;
    std::vector<std::int64_t> buffered; // the first kMostListed, ascending
    std::int64_t bufferedCount = 0;
    bool blocked = false;
};

// A lane's counters at a step, the ones the window shows live and the summary compares.
struct LaneCounters {
    std::int64_t step = 0;      // steps done (the lane's own, which stop when it ends)
    std::int64_t delivered = 0; // blocks taken in order by the receiver (both ways: the fewer)
    std::int64_t repeats = 0;   // repetitions sent (the blocking protocol: re-requests)
    bool ended = false;         // the lane delivered its last block
    // Throughput so far: delivered / steps (0 before the first step).
    double throughput() const {
        return step == 0 ? 0.0 : static_cast<double>(delivered) / static_cast<double>(step);
    }
};

// What the window draws of one lane.
struct LaneView {
    LaneCounters counters;
    DirectionState forward, backward; // at the clock's step (backward: blocking only)
    std::vector<LaneRow> rows;        // the steps in sight, in order (fewer after the end)
};

// What the worker publishes, whole: every lane at one clock step.
struct LaneSnapshot {
    std::uint64_t generation = 0; // which setup (a new setup starts a new generation)
    std::int64_t clock = 0;       // the step every lane has reached (0: before the first)
    std::int64_t lastStep = 0;    // the slowest lane's last step, once every lane ended; else 0
    std::int64_t firstShown = 1;  // the rows' first step
    bool playing = false;
    bool seeking = false; // the worker is still on its way to a far step
    std::int64_t seekTarget = 0;
    std::vector<LaneView> lanes;
    std::string failure; // a run that could not go on (its message), empty when all is well
};
