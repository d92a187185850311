// What the series machinery knows of a protocol: its names, its run and its theory.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ProtocolRun.h"
#include "RunParameters.h"
#include "Theory.h"

namespace ulvamir {

// Why a protocol cannot run some parameters: a block almost never gets through (value: the
// chance that it does), or a run would take too many steps (value: the expected steps).
struct RunRefusal {
    enum class Reason { None, BlocksNeverGetThrough, TooManySteps };
    Reason reason = Reason::None;
    double value = 0, limit = 0;
    explicit operator bool() const { return reason != Reason::None; }
};

// A protocol is a constant of this type, defined in its own files and listed in
// ProtocolRegistry; the runner, the outputs, the command and the lab use only these fields.
struct Protocol {
    std::string_view id;     // the name on the command line and in the outputs: "go-back-n"
    std::string_view nameRu; // for the lab, UTF-8: "Возврат на N"
    std::string_view nameEn; // for the help text: "go-back-N"
    // What RunCounts::Nres counts for this protocol, as the outputs name it.
    std::string_view repeatsName;
    std::unique_ptr<ProtocolRun> (*makeRun)(const RunParameters& params);
    // Expected values at one point (validated parameters).
    TheoryValues (*theory)(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N);
    // Whether runs of these parameters end in reasonable time (checked before a series).
    RunRefusal (*refusal)(const RunParameters& params);
};

} // namespace ulvamir
