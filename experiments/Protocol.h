// What the series machinery knows of a protocol: its names, its run and its theory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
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

// A parameter a protocol adds to the four of a point (k, p, h, N), as a series carries it: its
// option (--name, a LIST), its column in the outputs (name), its field in the lab's form.
struct ProtocolParameter {
    std::string_view name;    // "window": the option --window and the column "window"
    std::string_view help;    // English, for the command's help: "go-back-N sender windows"
    std::string_view label;   // the lab form's Russian label: "Окно передатчика W:"
    std::string_view field;   // its Russian name in a message: "W"
    std::string_view example; // the form's hint after the limits
    std::int32_t min = 0, max = 0, standard = 0; // limits and default
};

// The values of a point's protocol parameters, in the order the protocol declares them.
struct ProtocolValues {
    static constexpr std::size_t kMost = 2; // parameters a protocol may declare
    std::array<std::int32_t, kMost> values{};
    friend bool operator==(const ProtocolValues&, const ProtocolValues&) = default;
};

// A protocol is a constant of this type, defined in its own files and listed in
// ProtocolRegistry; the runner, the outputs, the command and the lab use only these fields.
struct Protocol {
    // The makeRun of a protocol whose run class Run is made from the point's parameters alone.
    template <class Run> static std::unique_ptr<ProtocolRun> make(const RunParameters& params) {
        return std::make_unique<Run>(params);
    }

    std::string_view id;     // the name on the command line and in the outputs: "go-back-n"
    std::string_view nameRu; // for the lab, UTF-8: "Возврат на N"
    std::string_view nameEn; // for the help text: "go-back-N"
    // What RunCounts::Nres counts for this protocol, as the outputs name it.
    std::string_view repeatsName;
    // For the lab's theory panel, in Russian (UTF-8, HTML): the throughput as N grows without
    // bound, and what an error does.
    std::string_view limitRu;
    std::string_view onErrorRu;
    std::unique_ptr<ProtocolRun> (*makeRun)(const RunParameters& params);
    // Expected values at one point (validated parameters).
    TheoryValues (*theory)(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N);
    // Whether runs of these parameters end in reasonable time (checked before a series).
    RunRefusal (*refusal)(const RunParameters& params);

    // The parameters it adds, if any; then its run and theory take their values too (the
    // four-parameter theory above then gives the values at their defaults).
    std::span<const ProtocolParameter> parameters{};
    std::unique_ptr<ProtocolRun> (*makeRunWith)(const RunParameters& params,
                                                const ProtocolValues& values) = nullptr;
    TheoryValues (*theoryWith)(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N,
                               const ProtocolValues& values) = nullptr;

    // The defaults of its parameters.
    ProtocolValues defaults() const {
        ProtocolValues v;
        for (std::size_t i = 0; i < parameters.size() && i < ProtocolValues::kMost; ++i)
            v.values[i] = parameters[i].standard;
        return v;
    }
    // Its run and theory at a point's parameters and values.
    std::unique_ptr<ProtocolRun> runAt(const RunParameters& params,
                                       const ProtocolValues& values) const {
        return makeRunWith ? makeRunWith(params, values) : makeRun(params);
    }
    TheoryValues theoryAt(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N,
                          const ProtocolValues& values) const {
        return theoryWith ? theoryWith(k, p, h, N, values) : theory(k, p, h, N);
    }
};

} // namespace ulvamir
