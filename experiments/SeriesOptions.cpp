// The options that define a series, shared by ulvamir-series and ulvamir-lab (CLI11).
//
// A LIST is comma-separated items; an item is a whole number or an inclusive range a:b or
// a:b:step. Every message names the option and the rule broken, in one line.
#include "SeriesOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <thread>

#include "ProtocolRegistry.h"

namespace ulvamir {

namespace {

constexpr std::int64_t kMinK = RunParameters::kMinK, kMaxK = RunParameters::kMaxK;
constexpr std::int64_t kMinN = RunParameters::kMinN, kMaxN = RunParameters::kMaxN;
constexpr std::int64_t kMinP = RunParameters::kMinP, kMaxP = RunParameters::kMaxP;
constexpr std::int64_t kMinH = RunParameters::kMinH, kMaxH = RunParameters::kMaxH;
constexpr std::int64_t kMaxSeed = 4294967295;
constexpr std::int64_t kMaxJobs = 1024;

using Kind = OptionProblem::Kind;

[[noreturn]] void refuse(const std::string& option, Kind kind, const std::string& text = {},
                         std::int64_t min = 0, std::int64_t max = 0) {
    OptionProblem problem;
    problem.option = option;
    problem.kind = kind;
    problem.text = text;
    problem.min = min;
    problem.max = max;
    throw SeriesOptionError(std::move(problem));
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string limits(std::int64_t min, std::int64_t max) {
    return std::to_string(min) + ".." + std::to_string(max);
}

// A whole number in min..max; the text is shown as given when it is out of range.
std::int64_t number(const std::string& option, const std::string& text, std::int64_t min,
                    std::int64_t max) {
    const std::string t = trimmed(text);
    std::int64_t value = 0;
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    const bool digits = !t.empty() && std::all_of(t.begin() + (t[0] == '-' ? 1 : 0), t.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || t == "-")
        refuse(option, Kind::NotWholeNumber, t);
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error == std::errc::result_out_of_range || ptr != end || value < min || value > max)
        refuse(option, Kind::OutOfRange, t, min, max);
    return value;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    while (true) {
        const auto at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// a * b, saturating at the int64 maximum (both non-negative).
std::int64_t product(std::int64_t a, std::int64_t b) {
    if (a != 0 && b > std::numeric_limits<std::int64_t>::max() / a)
        return std::numeric_limits<std::int64_t>::max();
    return a * b;
}

void checkValues(const std::string& option, const std::vector<std::int32_t>& values,
                 std::int64_t min, std::int64_t max) {
    if (values.empty())
        refuse(option, Kind::EmptyList);
    for (const std::int32_t v : values)
        if (v < min || v > max)
            refuse(option, Kind::OutOfRange, std::to_string(v), min, max);
}

void checkTotal(const SeriesPlan& plan) {
    const std::int64_t points = plan.pointCount();
    const std::int64_t total = product(points, plan.runs);
    if (total > SeriesPlan::kMaxTotalRuns) {
        OptionProblem problem;
        problem.option = "--runs";
        problem.kind = Kind::TooManyRuns;
        problem.points = points;
        problem.runs = plan.runs;
        problem.total = total;
        problem.max = SeriesPlan::kMaxTotalRuns;
        throw SeriesOptionError(std::move(problem));
    }
}

// Every protocol of the plan must be able to run every point. Only k and p decide whether a
// block gets through often enough, and the steps grow with h and N, so the largest h and N
// stand for all.
void checkProtocols(const SeriesPlan& plan) {
    if (plan.protocols.empty())
        refuse("--protocol", Kind::EmptyList);
    if (plan.k.empty() || plan.p.empty() || plan.h.empty() || plan.N.empty())
        return;
    const std::int32_t h = *std::max_element(plan.h.begin(), plan.h.end());
    const std::int32_t N = *std::max_element(plan.N.begin(), plan.N.end());
    for (const Protocol* protocol : plan.protocols)
        for (const std::int32_t k : plan.k)
            for (const std::int32_t p : plan.p) {
                const RunRefusal refusal = protocol->refusal(RunParameters::validate(N, k, p, h));
                if (!refusal)
                    continue;
                OptionProblem problem;
                const bool never = refusal.reason == RunRefusal::Reason::BlocksNeverGetThrough;
                problem.option = never ? "--p" : "--N";
                problem.kind = never ? Kind::BlocksNeverGetThrough : Kind::TooManySteps;
                problem.text = std::string(protocol->id);
                problem.k = k;
                problem.p = p;
                problem.h = h;
                problem.N = N;
                problem.value = refusal.value;
                problem.limit = refusal.limit;
                throw SeriesOptionError(std::move(problem));
            }
}

std::string shortReal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2g", value);
    return buffer;
}

} // namespace

std::string OptionProblem::english() const {
    const std::string head = option.empty() ? std::string() : option + ": ";
    switch (kind) {
    case Kind::NotWholeNumber:
        return head + quoted(text) + " is not a whole number";
    case Kind::OutOfRange:
        return head + text + " is outside " + limits(min, max);
    case Kind::EmptyItem:
        return head + "empty item in " + quoted(text);
    case Kind::NotValueOrRange:
        return head + quoted(text) + " is not a value or a range a:b or a:b:step";
    case Kind::StepNotPositive:
        return head + "range " + text + " has step " + trimmed(text.substr(text.rfind(':') + 1)) +
               "; the step must be positive";
    case Kind::StepTooLarge:
        return head + "range " + text + " has step " + trimmed(text.substr(text.rfind(':') + 1)) +
               "; the step must be " + limits(min, max);
    case Kind::FlagWithValue:
        return head + "takes no value, but " + quoted(text) + " was given";
    case Kind::RangeDescending:
        return head + "range " + text + " ends below its start";
    case Kind::TooManyValues:
        return head + "the list gives more than " + std::to_string(max) +
               " values; a series has at most " + std::to_string(max) + " runs";
    case Kind::EmptyList:
        return head + "the list is empty";
    case Kind::TooManyRuns:
        return head + "the series would have " + std::to_string(points) +
               (points == 1 ? " point" : " points") + " x " + std::to_string(runs) +
               (runs == 1 ? " run" : " runs") + " = " + std::to_string(total) +
               " runs, more than the " + std::to_string(max) + " allowed";
    case Kind::GivenTwice:
        return head + "given more than once" +
               (text == "LIST" ? "; give all values in one list" : "");
    case Kind::FileNameEmpty:
        return head + "the file name is empty";
    case Kind::ValueMissing:
        return head + "a value is missing";
    case Kind::UnknownOption:
        return head + "unknown option";
    case Kind::UnexpectedArgument:
        return head + "unexpected argument; " + text + " takes options only";
    case Kind::UnknownProtocol:
        return head + quoted(text) + " is not a protocol; choose from " +
               ProtocolRegistry::idList();
    case Kind::BlocksNeverGetThrough:
        return head + "with " + text + " at k = " + std::to_string(k) +
               ", p = " + std::to_string(p) + " a block gets through with a chance of " +
               shortReal(value) + ", below the " + shortReal(limit) + " a run needs to end";
    case Kind::TooManySteps:
        return head + "with " + text + " at k = " + std::to_string(k) +
               ", p = " + std::to_string(p) + ", h = " + std::to_string(h) +
               ", N = " + std::to_string(N) + " a run would take about " + shortReal(value) +
               " steps, more than the " + shortReal(limit) + " allowed";
    case Kind::Other:
        break;
    }
    return head + text;
}

std::vector<std::int32_t> SeriesOptions::parseList(const std::string& option,
                                                   const std::string& text, std::int64_t min,
                                                   std::int64_t max) {
    std::vector<std::int32_t> values;
    for (const std::string& rawItem : split(text, ',')) {
        const std::string item = trimmed(rawItem);
        if (item.empty())
            refuse(option, Kind::EmptyItem, text);
        const std::vector<std::string> parts = split(item, ':');
        if (parts.size() > 3 || std::any_of(parts.begin(), parts.end(), [](const std::string& p) {
                return trimmed(p).empty();
            }))
            refuse(option, Kind::NotValueOrRange, item);
        if (parts.size() == 1) {
            values.push_back(static_cast<std::int32_t>(number(option, item, min, max)));
            continue;
        }
        const std::int64_t from = number(option, parts[0], min, max);
        const std::int64_t to = number(option, parts[1], min, max);
        std::int64_t step = 1;
        if (parts.size() == 3) {
            // A step need not be a value of the option, but beyond max it makes no range.
            try {
                step = number(option, parts[2], std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max());
            } catch (const SeriesOptionError& e) {
                if (e.problem().kind != Kind::OutOfRange)
                    throw;
                step = trimmed(parts[2])[0] == '-' ? std::numeric_limits<std::int64_t>::min()
                                                   : std::numeric_limits<std::int64_t>::max();
            }
            if (step > max)
                refuse(option, Kind::StepTooLarge, item, 1, max);
        }
        if (step <= 0) {
            OptionProblem problem;
            problem.option = option;
            problem.kind = Kind::StepNotPositive;
            problem.text = item;
            problem.step = step;
            throw SeriesOptionError(std::move(problem));
        }
        if (to < from)
            refuse(option, Kind::RangeDescending, item);
        const std::int64_t count = (to - from) / step + 1;
        if (count + static_cast<std::int64_t>(values.size()) > SeriesPlan::kMaxTotalRuns)
            refuse(option, Kind::TooManyValues, {}, 0, SeriesPlan::kMaxTotalRuns);
        for (std::int64_t v = from, i = 0; i < count; ++i, v += step)
            values.push_back(static_cast<std::int32_t>(v));
    }
    if (static_cast<std::int64_t>(values.size()) > SeriesPlan::kMaxTotalRuns)
        refuse(option, Kind::TooManyValues, {}, 0, SeriesPlan::kMaxTotalRuns);
    return values;
}

bool SeriesOptions::given(const std::string& option) const {
    if (app_ == nullptr)
        return false;
    const CLI::Option* o = app_->get_option_no_throw(option);
    return o != nullptr && o->count() > 0;
}

void SeriesOptions::parseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    // Every option at most once, every value present: checked on the words as written,
    // before the parser, whose own messages for these cases name the wrong thing.
    std::map<const CLI::Option*, int> seen;
    // "--" ends the options: what follows is an argument even when it begins with a dash,
    // and the programs take none.
    int optionsEnd = argc;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--") {
            optionsEnd = i;
            break;
        }
    for (int i = 1; i < optionsEnd; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0)
            continue;
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const CLI::Option* option = app.get_option_no_throw(name);
        if (option == nullptr)
            continue; // unknown: refused after parsing, with the other leftovers
        // An option that takes all its occurrences (the lab's --open) may repeat.
        if (++seen[option] > 1 &&
            option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll)
            refuse(name, Kind::GivenTwice, option->get_type_name());
        if (option->get_items_expected_min() == 0) {
            if (equals != std::string::npos)
                refuse(name, Kind::FlagWithValue, arg.substr(equals + 1));
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
            if (value.empty())
                refuse(name, Kind::ValueMissing);
        } else {
            if (i + 1 >= optionsEnd || std::string(argv[i + 1]).rfind("--", 0) == 0)
                refuse(name, Kind::ValueMissing);
            value = argv[++i];
        }
        if (option->get_type_name() == "FILE" && value.empty())
            refuse(name, Kind::FileNameEmpty);
    }
    try {
        app.parse(optionsEnd, argv);
    } catch (const CLI::Success&) {
        throw; // --help, --version
    } catch (const CLI::ParseError& e) {
        refuse({}, Kind::Other, e.what());
    }
    std::vector<std::string> extras = app.remaining();
    if (extras.empty()) {
        if (optionsEnd + 1 < argc)
            refuse(argv[optionsEnd + 1], Kind::UnexpectedArgument, app.get_name());
        return;
    }
    const auto isOption = [](const std::string& text) { return text.size() > 1 && text[0] == '-'; };
    const auto option = std::find_if(extras.begin(), extras.end(), isOption);
    if (option != extras.end())
        refuse(option->substr(0, option->find('=')), Kind::UnknownOption);
    refuse(extras.front(), Kind::UnexpectedArgument, app.get_name());
}

std::vector<const Protocol*> SeriesOptions::parseProtocols(const std::string& text) {
    std::vector<const Protocol*> protocols;
    for (const std::string& rawItem : split(text, ',')) {
        const std::string item = trimmed(rawItem);
        if (item.empty())
            refuse("--protocol", Kind::EmptyItem, text);
        const Protocol* protocol = ProtocolRegistry::find(item);
        if (protocol == nullptr)
            refuse("--protocol", Kind::UnknownProtocol, item);
        protocols.push_back(protocol);
    }
    return protocols;
}

void SeriesOptions::addTo(CLI::App& app) {
    app_ = &app;
    app.add_option("--protocol", protocol_,
                   "protocols to run: " + ProtocolRegistry::idList() + " (default " +
                       std::string(ProtocolRegistry::standard().id) + ")")
        ->type_name("LIST")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--k", k_, "data field lengths, each " + limits(kMinK, kMaxK) + " (default 5)")
        ->type_name("LIST")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--N", N_,
                   "new blocks per run, each " + limits(kMinN, kMaxN) + " (default 3000)")
        ->type_name("LIST")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--p", p_,
                   "error parameters, each " + limits(kMinP, kMaxP) + " (default the " +
                       std::to_string(SeriesPlan::kOfferedP.size()) + " offered values)")
        ->type_name("LIST")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--h", h_,
                   "storage-repeater capacities, each " + limits(kMinH, kMaxH) + " (default 3)")
        ->type_name("LIST")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--runs", runs_, "runs per point, 1..1000000 (default 10)")
        ->type_name("R")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--seed", seed_, "seed of run 0, 0..4294967295 (default 1)")
        ->type_name("S")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--jobs", jobs_, "worker threads, 1..1024 (default: the number of cores)")
        ->type_name("J")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void SeriesOptions::finish() {
    if (app_ != nullptr)
        for (const CLI::Option* option : app_->get_options())
            if (option->count() > 1 &&
                option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll)
                refuse(option->get_name(), Kind::GivenTwice, option->get_type_name());
    SeriesPlan parsed;
    if (given("--protocol"))
        parsed.protocols = parseProtocols(protocol_);
    if (given("--k"))
        parsed.k = parseList("--k", k_, kMinK, kMaxK);
    if (given("--N"))
        parsed.N = parseList("--N", N_, kMinN, kMaxN);
    if (given("--p"))
        parsed.p = parseList("--p", p_, kMinP, kMaxP);
    if (given("--h"))
        parsed.h = parseList("--h", h_, kMinH, kMaxH);
    if (given("--runs"))
        parsed.runs = number("--runs", runs_, 1, SeriesPlan::kMaxTotalRuns);
    if (given("--seed"))
        parsed.seed = static_cast<std::uint32_t>(number("--seed", seed_, 0, kMaxSeed));
    unsigned parsedJobs = std::max(1u, std::thread::hardware_concurrency());
    if (given("--jobs"))
        parsedJobs = static_cast<unsigned>(number("--jobs", jobs_, 1, kMaxJobs));
    try {
        checkTotal(parsed);
    } catch (const SeriesOptionError& e) {
        // A series too large is told under the option given that makes it largest: --runs
        // only when it was given and gives more than any list.
        OptionProblem problem = e.problem();
        std::size_t largest = given("--runs") ? static_cast<std::size_t>(parsed.runs) : 0;
        const std::pair<const char*, std::size_t> lists[] = {
            {"--protocol", parsed.protocols.size()},
            {"--k", parsed.k.size()},
            {"--N", parsed.N.size()},
            {"--p", parsed.p.size()},
            {"--h", parsed.h.size()}};
        for (const auto& [option, size] : lists)
            if (given(option) && size > largest) {
                problem.option = option;
                largest = size;
            }
        throw SeriesOptionError(std::move(problem));
    }
    checkProtocols(parsed);
    plan = std::move(parsed);
    jobs = parsedJobs;
}

void SeriesOptions::check(const SeriesPlan& s) {
    checkValues("--k", s.k, kMinK, kMaxK);
    checkValues("--N", s.N, kMinN, kMaxN);
    checkValues("--p", s.p, kMinP, kMaxP);
    checkValues("--h", s.h, kMinH, kMaxH);
    if (s.runs < 1 || s.runs > SeriesPlan::kMaxTotalRuns)
        refuse("--runs", Kind::OutOfRange, std::to_string(s.runs), 1, SeriesPlan::kMaxTotalRuns);
    checkTotal(s);
    checkProtocols(s);
}

} // namespace ulvamir
