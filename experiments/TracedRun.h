// One protocol's run carried out step by step for a window or a trace listing.
#pragma once

#include <cstdint>
#include <memory>

#include "RunCounts.h"
#include "TraceSurface.h"

namespace ulvamir {

// Made by ProtocolRun::traced(), positioned before the first step. See TraceSurface.h for how
// a window uses it (step by step, checkpoints by clone()).
class TracedRun {
public:
    virtual ~TracedRun() = default;
    // Carries out one step and reports it (one event per direction); nothing once finished().
    virtual void step(TraceSurface& surface) = 0;
    // The run has delivered its last block (or has none to send).
    virtual bool finished() const = 0;
    // The counts so far; at the end, exactly the display-free run's counts.
    virtual RunCounts counts() const = 0;
    // A copy that goes on from this very state: the same steps, the same hits.
    virtual std::unique_ptr<TracedRun> clone() const = 0;
};

} // namespace ulvamir
