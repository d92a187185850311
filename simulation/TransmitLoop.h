// The worker routine that carries out one whole run of the link simulation.
#pragma once

#include <cstdint>
#include <optional>

#include "DisplaySurface.h"
#include "Pacer.h"
#include "RunParameters.h"
#include "RunState.h"

namespace ulvamir {

// Runs one simulation with params to its end, or until StopRequested is seen at the top of a
// step. The run's counters and repeaters are kept in state, every display change is written
// to surface (which may show nothing), and in demo mode (NoDelay clear) the delays go through
// pacer. The random source is seeded with seed when given, else with the calendar time in
// seconds. An exception (none is expected) leaves the run where it was, with any display
// batch ended.
void TransmitLoop(RunState& state, DisplaySurface& surface, const RunParameters& params,
                  Pacer& pacer, std::optional<std::uint32_t> seed = std::nullopt);

} // namespace ulvamir
