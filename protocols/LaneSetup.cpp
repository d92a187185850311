// What the lanes of ulvamir-protocols run: protocols, the point's parameters, the seed or losses.
#include "LaneSetup.h"

#include <algorithm>
#include <charconv>

#include "ProtocolRegistry.h"
#include "RunParameters.h"
#include "SeriesPlan.h"
#include "WindowedGoBackNRun.h"

using ulvamir::OptionProblem;
using ulvamir::Protocol;
using ulvamir::RunDefaults;
using ulvamir::RunParameters;
using ulvamir::SeriesOptionError;
using Id = LaneParameter::Id;

namespace {

// Entry order is the order of parameters(), and so the order in which the command line registers
// and applies these options; parameter(id) searches this table, and each of the six Id values has
// exactly one entry here. The seed's default of 1 matches the constructor.
const LaneParameter kParameters[] = {
    {Id::K, "--k", "data field length", RunParameters::kMinK, RunParameters::kMaxK,
     RunDefaults::kK},
    {Id::N, "--N", "new blocks per run", LaneSetup::kMinN, LaneSetup::kMaxN, RunDefaults::kN},
    {Id::H, "--h", "answer delay in steps (storage-repeater capacity)", RunParameters::kMinH,
     LaneSetup::kMaxH, RunDefaults::kH},
    {Id::P, "--p", "error parameter", RunParameters::kMinP, RunParameters::kMaxP, RunDefaults::kP},
    {Id::Seed, "--seed", "seed of the channel's draws", 0, ulvamir::SeriesPlan::kMaxSeed, 1},
    {Id::Window, "--window", "sender window W of windowed-go-back-n",
     ulvamir::WindowedGoBackNRun::kWindow.min, ulvamir::WindowedGoBackNRun::kWindow.max,
     ulvamir::WindowedGoBackNRun::kWindow.standard},
};

// Builds the problem and throws it, so a call never returns; min and max only carry meaning for
// OutOfRange and stay 0 otherwise.
[[noreturn]] void refuse(std::string_view option, OptionProblem::Kind kind, const std::string& text,
                         std::int64_t min = 0, std::int64_t max = 0) {
    OptionProblem problem;
    problem.option = std::string(option);
    problem.kind = kind;
    problem.text = text;
    problem.min = min;
    problem.max = max;
    throw SeriesOptionError(std::move(problem));
}

// Strips spaces and tabs at both ends; an empty or all-blank text gives an empty string. Example:
// " 20\t" has first = 1 and last non-blank = 2, so substr(1, 2) gives "20".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// These starting values are the same defaults the parameter table reports as standard, so a fresh
// setup matches what --help prints.
LaneSetup::LaneSetup()
    : k(RunDefaults::kK), N(RunDefaults::kN), h(RunDefaults::kH), p(RunDefaults::kP), seed(1),
      window(ulvamir::WindowedGoBackNRun::kWindow.standard) {}

// Takes the registry's first kMaxLanes protocols in registry order, or all of them when the
// registry holds fewer.
std::vector<const Protocol*> LaneSetup::standardProtocols() {
    const auto all = ulvamir::ProtocolRegistry::all();
    return {all.begin(), all.begin() + std::min(all.size(), kMaxLanes)};
}

std::span<const LaneParameter> LaneSetup::parameters() {
    return kParameters;
}

// The result is dereferenced directly, so this relies on every Id having an entry in kParameters.
const LaneParameter& LaneSetup::parameter(Id id) {
    return *std::find_if(std::begin(kParameters), std::end(kParameters),
                         [id](const LaneParameter& p) { return p.id == id; });
}

// Widens the field to 64 bits; the final return is reached only for a value outside the enum's
// listed cases.
std::int64_t LaneSetup::value(Id id) const {
    switch (id) {
    case Id::K:
        return k;
    case Id::N:
        return N;
    case Id::H:
        return h;
    case Id::P:
        return p;
    case Id::Seed:
        return seed;
    case Id::Window:
        return window;
    }
    return 0;
}

// Narrows with a plain cast and checks no limits, so callers must pass a value already inside the
// parameter's min..max, as set() does.
void LaneSetup::setValue(Id id, std::int64_t value) {
    switch (id) {
    case Id::K:
        k = static_cast<std::int32_t>(value);
        break;
    case Id::N:
        N = static_cast<std::int32_t>(value);
        break;
    case Id::H:
        h = static_cast<std::int32_t>(value);
        break;
    case Id::P:
        p = static_cast<std::int32_t>(value);
        break;
    case Id::Seed:
        seed = static_cast<std::uint32_t>(value);
        break;
    case Id::Window:
        window = static_cast<std::int32_t>(value);
        break;
    }
}

// Every check comes before setValue(), so a refusal leaves the setup unchanged. Example: " 20 "
// trims to "20", parses fully and is stored if inside the limits; "12a" or "+5" stops parsing
// early and is refused as NotWholeNumber, quoting the text as given.
void LaneSetup::set(const LaneParameter& parameter, const std::string& text) {
    const std::string digits = trimmed(text);
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [at, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || at != end) {
        // A number too large for 64 bits is still a whole number, out of the limits.
        const bool wholeNumber =
            !digits.empty() &&
            std::all_of(digits.begin() + (digits[0] == '-' ? 1 : 0), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; }) &&
            digits != "-";
        if (!wholeNumber)
            refuse(parameter.name, OptionProblem::Kind::NotWholeNumber, text);
        refuse(parameter.name, OptionProblem::Kind::OutOfRange, digits, parameter.min,
               parameter.max);
    }
    // A long digit string such as "99999999999999999999" is consumed whole by from_chars but
    // reported as result_out_of_range, so it is refused with the limits rather than as a malformed
    // number.
    if (error == std::errc::result_out_of_range || value < parameter.min || value > parameter.max)
        refuse(parameter.name, OptionProblem::Kind::OutOfRange, digits, parameter.min,
               parameter.max);
    setValue(parameter.id, value);
}

// Checks run in order: an empty list, then a repeated id, then too many lanes. Each element is
// compared with the ones before it, so in "a,b,a" the third one is reported. Protocols are
// replaced only once every check has passed.
void LaneSetup::setProtocols(const std::string& text) {
    std::vector<const Protocol*> chosen = ulvamir::SeriesOptions::parseProtocols(text);
    if (chosen.empty())
        refuse("--protocol", OptionProblem::Kind::EmptyList, text);
    for (std::size_t i = 0; i < chosen.size(); ++i)
        if (std::find(chosen.begin(), chosen.begin() + i, chosen[i]) != chosen.begin() + i)
            refuse("--protocol", OptionProblem::Kind::Other,
                   std::string(chosen[i]->id) + " is named twice; each protocol has one lane");
    if (chosen.size() > kMaxLanes)
        refuse("--protocol", OptionProblem::Kind::Other,
               std::to_string(chosen.size()) + " protocols given; the window shows at most " +
                   std::to_string(kMaxLanes) + " lanes");
    protocols = std::move(chosen);
}

// Starts from the protocol's defaults and overwrites any parameter named like the window parameter
// with this setup's window. The loop is bounded by both sizes, and a protocol with no window
// parameter keeps its defaults unchanged.
ulvamir::ProtocolValues LaneSetup::valuesFor(const Protocol& protocol) const {
    ulvamir::ProtocolValues values = protocol.defaults();
    for (std::size_t i = 0; i < protocol.parameters.size() && i < values.values.size(); ++i)
        if (protocol.parameters[i].name == ulvamir::WindowedGoBackNRun::kWindow.name)
            values.values[i] = window;
    return values;
}

bool LaneSetup::duplex(const Protocol& protocol) {
    return ulvamir::ProtocolRegistry::sendsBothWays(protocol);
}

// Comma-separated with no trailing comma; an empty protocol list gives "".
std::string LaneSetup::protocolIds() const {
    std::string ids;
    for (const Protocol* protocol : protocols)
        ids += (ids.empty() ? "" : ",") + std::string(protocol->id);
    return ids;
}

// Describes this setup as a one-point series: each list has a single value and runs is 1. The
// window is passed under its parameter name so the series check can read it. The losses text is
// not part of the plan.
void LaneSetup::check() const {
    ulvamir::SeriesPlan plan;
    plan.protocols = protocols;
    plan.k = {k};
    plan.N = {N};
    plan.h = {h};
    plan.p = {p};
    plan.runs = 1;
    plan.seed = seed;
    plan.parameterLists[std::string(ulvamir::WindowedGoBackNRun::kWindow.name)] = {window};
    ulvamir::SeriesOptions::check(plan);
}
