// The write-only surface a traced run reports its steps to.
//
// How a window uses it. ProtocolRun::traced() gives a TracedRun positioned before its first
// step. Each call of TracedRun::step(surface) carries out exactly one step of the protocol
// and calls surface.step() once per direction the protocol sends (once for the classic
// protocols, twice for the blocking protocol: A -> B, then B -> A), with everything that
// happened at that step and the state after it. The run never reads the surface back; the
// spans in a TraceStep are valid during the call only, so a surface copies what it keeps.
// A TracedRun is a small copyable state machine: clone() is a snapshot (a checkpoint), and
// stepping a clone gives exactly the steps the original would give from there, with the same
// hits, so a window keeps a checkpoint every so many steps and re-runs from the nearest one
// to show earlier steps, instead of storing every step. A traced run draws the same generator
// values in the same order as the display-free run of the same seed and ends with the same
// counts (RunCounts): the chart a window draws is the run the series measure.
#pragma once

#include "TraceStep.h"

namespace ulvamir {

class TraceSurface {
public:
    // The run driver compiles the reporting in only for surfaces that set this.
    static constexpr bool kTracing = true;

    virtual ~TraceSurface() = default;
    virtual void step(const TraceStep& event) = 0;
};

} // namespace ulvamir
