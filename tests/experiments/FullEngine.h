// The full engine's counts for one run, the reference the display-free run must match.
#pragma once

#include <cstdint>

#include "RunCounts.h"
#include "RunParameters.h"

namespace ulvamir::test {

// Runs TransmitLoop without delays against a surface that shows nothing, with the given
// seed, and returns its Nres, Nsent and loop steps. The only place the tests call the
// engine's entry point.
RunCounts fullEngineRun(const RunParameters& params, std::uint32_t seed);

} // namespace ulvamir::test
