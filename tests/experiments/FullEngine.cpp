// The full engine's counts for one run, the reference the display-free run must match.
#include "FullEngine.h"

#include "InstantPacer.h"
#include "NullSurface.h"
#include "RunState.h"
#include "TransmitLoop.h"

namespace ulvamir::test {

RunCounts fullEngineRun(const RunParameters& params, std::uint32_t seed) {
    RunState state;
    state.NoDelay = true;
    NullSurface surface;
    InstantPacer pacer;
    TransmitLoop(state, surface, params, pacer, seed);
    RunCounts counts;
    counts.Nres = state.Nres.load();
    counts.Nsent = state.Nsent.load();
    counts.steps = state.Steps.load();
    return counts;
}

} // namespace ulvamir::test
