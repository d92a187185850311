// The surface of a display-free run: reports nothing, and compiles to nothing.
#pragma once

#include "TraceStep.h"

namespace ulvamir {

// Not a TraceSurface: a run driven with it is compiled without any reporting, so that the
// display-free run costs what it cost before runs could be traced.
struct NoTrace {
    static constexpr bool kTracing = false;
    void step(const TraceStep&) {}
};

} // namespace ulvamir
