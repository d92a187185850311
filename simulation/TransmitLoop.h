// The worker routine that carries out one whole run of the link simulation.
#pragma once

#include <cstdint>
#include <optional>

#include "DisplaySurface.h"
#include "RunParameters.h"
#include "RunState.h"
#include "Sleeper.h"

namespace ulvamir {

// Runs one simulation to its end, or until StopRequested is seen at the top of a step.
// Reads the parameters from inputs first: a text that is not an integer or a parameter
// without meaning (negative N or p) throws ConversionError or ParameterError before
// anything else is touched, Finished included. The random source is seeded with seed when
// given, else with the calendar time in seconds. Delays go through sleeper.
void TransmitLoop(RunState& state, DisplaySurface& surface, const RunInputs& inputs,
                  Sleeper& sleeper, std::optional<std::uint32_t> seed = std::nullopt);

} // namespace ulvamir
