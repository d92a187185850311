// The options that define a series, shared by ulvamir-series and ulvamir-lab (CLI11).
//
// A LIST is comma-separated items; an item is a whole number or an inclusive range a:b or
// a:b:step. Every message names the option and the rule broken, in one line.
#include "SeriesOptions.h"
#include "TextFields.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <thread>

#include "ProtocolRegistry.h"
#include "TranslatableText.h"

namespace ulvamir {

namespace {

using Kind = OptionProblem::Kind;
using OptionKind = SeriesOption::Kind;

// Each entry names only the fields it needs; GCC 12 warns of every field a designated
// initializer leaves to its default, which is what this table means to do.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const SeriesOption kTable[] = {
    {.name = "--protocol",
     .typeName = "LIST",
     .help = "protocols to run",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Протоколы"),
     .field = ULVAMIR_TRANSLATABLE("SeriesOptions", "Протоколы"),
     .kind = OptionKind::Protocols},
    {.name = "--k",
     .typeName = "LIST",
     .help = "data field lengths",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Длина поля данных k:"),
     .field = "k",
     .example = ULVAMIR_TRANSLATABLE("SeriesOptions", "например 5 или 5,20,50"),
     .limitsInHint = true,
     .min = RunParameters::kMinK,
     .max = RunParameters::kMaxK,
     .list = &SeriesPlan::k},
    {.name = "--N",
     .typeName = "LIST",
     .help = "new blocks per run",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Блоков N:"),
     .field = "N",
     .example = ULVAMIR_TRANSLATABLE("SeriesOptions", "например 3000 или 1000:5000:1000"),
     .min = RunParameters::kMinN,
     .max = RunParameters::kMaxN,
     .list = &SeriesPlan::N},
    {.name = "--p",
     .typeName = "LIST",
     .help = "error parameters",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Другие значения:"),
     .field = "p",
     .example = ULVAMIR_TRANSLATABLE("SeriesOptions", "150 или 100:900:100"),
     .min = RunParameters::kMinP,
     .max = RunParameters::kMaxP,
     .list = &SeriesPlan::p,
     .defaultWords =
         [] { return "the " + std::to_string(SeriesPlan::kOfferedP.size()) + " offered values"; }},
    {.name = "--h",
     .typeName = "LIST",
     .help = "storage-repeater capacities",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Ёмкость накопителя h:"),
     .field = "h",
     .example = ULVAMIR_TRANSLATABLE("SeriesOptions", "например 1,3,5 или 1:9:2"),
     .min = RunParameters::kMinH,
     .max = RunParameters::kMaxH,
     .list = &SeriesPlan::h},
    {.name = "--runs",
     .typeName = "R",
     .help = "runs per point",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Прогонов на точку:"),
     .field = ULVAMIR_TRANSLATABLE("SeriesOptions", "Прогонов на точку"),
     .example = ULVAMIR_TRANSLATABLE("SeriesOptions", "не меньше 1"),
     .kind = OptionKind::Number,
     .min = 1,
     .max = SeriesPlan::kMaxTotalRuns,
     .get = [](const SeriesPlan& plan) { return plan.runs; },
     .set = [](SeriesPlan& plan, std::int64_t value) { plan.runs = value; }},
    {.name = "--seed",
     .typeName = "S",
     .help = "seed of run 0",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Первое зерно:"),
     .field = ULVAMIR_TRANSLATABLE("SeriesOptions", "Первое зерно"),
     .limitsInHint = true,
     .kind = OptionKind::Number,
     .min = 0,
     .max = SeriesPlan::kMaxSeed,
     .get = [](const SeriesPlan& plan) { return static_cast<std::int64_t>(plan.seed); },
     .set = [](SeriesPlan& plan,
               std::int64_t value) { plan.seed = static_cast<std::uint32_t>(value); }},
    {.name = "--losses",
     .typeName = "LOSSES",
     .help = "hit transmissions instead of the generator's draws, BLOCK:ATTEMPT items (blocks "
             "from 0, attempts from 1; B in front: B -> A), for example 3:1,7:1,7:2",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Потери (блок:попытка):"),
     .field = ULVAMIR_TRANSLATABLE("SeriesOptions", "Потери"),
     .example = ULVAMIR_TRANSLATABLE("SeriesOptions", "например 3:1, 7:1, 7:2; пусто — генератор"),
     .kind = OptionKind::Losses,
     .defaultWords = [] { return std::string(": none, the generator"); }},
    {.name = "--jobs",
     .typeName = "J",
     .help = "worker threads",
     .label = ULVAMIR_TRANSLATABLE("SeriesOptions", "Потоков:"),
     .field = ULVAMIR_TRANSLATABLE("SeriesOptions", "Потоков"),
     .example = ULVAMIR_TRANSLATABLE("SeriesOptions", "по числу ядер"),
     .kind = OptionKind::Number,
     .min = 1,
     .max = SeriesOptions::kMaxJobs,
     .defaultWords = [] { return std::string(": the number of cores"); }},
};
#pragma GCC diagnostic pop

// Used for every refusal that needs no fields beyond option, kind, text and limits; the others
// build their OptionProblem themselves.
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

// Only spaces and tabs are removed, from both ends: " 5\t" gives "5", and a blank text gives "".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// For example limits(1, 9) is "1..9".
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
    // A leading '-' and then digits only, so "+5", "5.0" and "1e3" are NotWholeNumber; "-" alone
    // passes all_of over no characters and is refused by the next test.
    const bool digits = !t.empty() && std::all_of(t.begin() + (t[0] == '-' ? 1 : 0), t.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || t == "-")
        refuse(option, Kind::NotWholeNumber, t);
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // A digit string too long for int64 is reported as OutOfRange with the trimmed text, not as a
    // non-number.
    if (error == std::errc::result_out_of_range || ptr != end || value < min || value > max)
        refuse(option, Kind::OutOfRange, t, min, max);
    return value;
}

void checkValues(const std::string& option, const std::vector<std::int32_t>& values,
                 std::int64_t min, std::int64_t max) {
    // An empty list is refused before any value is checked against the limits.
    if (values.empty())
        refuse(option, Kind::EmptyList);
    for (const std::int32_t v : values)
        if (v < min || v > max)
            refuse(option, Kind::OutOfRange, std::to_string(v), min, max);
}

// The grid's size is counted without wrapping (the product of five list sizes can pass
// 2^64), and a refusal shows it exactly.
void checkTotal(const SeriesPlan& plan) {
    // The problem carries the counts as text, so english() can say, for example, "12 points x 1000
    // runs = 12000 runs".
    if (plan.totalRuns() > SeriesPlan::kMaxTotalRuns) {
        OptionProblem problem;
        problem.option = "--runs";
        problem.kind = Kind::TooManyRuns;
        problem.points = plan.pointCountText();
        problem.runs = plan.runs;
        problem.total = plan.totalRunsText();
        problem.max = SeriesPlan::kMaxTotalRuns;
        throw SeriesOptionError(std::move(problem));
    }
}

// Every protocol of the plan must be able to run every point. Only k and p decide whether a
// block gets through often enough, and the steps grow with h and N, so the largest h and N
// stand for all.
void checkProtocols(const SeriesPlan& plan) {
    // An empty protocol list is refused first; with any grid list empty there is no point to try,
    // so the check stops there.
    if (plan.protocols.empty())
        refuse("--protocol", Kind::EmptyList);
    if (plan.k.empty() || plan.p.empty() || plan.h.empty() || plan.N.empty())
        return;
    const std::int32_t h = *std::max_element(plan.h.begin(), plan.h.end());
    const std::int32_t N = *std::max_element(plan.N.begin(), plan.N.end());
    for (const Protocol* protocol : plan.protocols)
        for (const std::int32_t k : plan.k)
            for (const std::int32_t p : plan.p) {
                // The first refusal in plan order (protocol, then k, then p) is reported, at the
                // largest h and N.
                const RunRefusal refusal = protocol->refusal(RunParameters::validate(N, k, p, h));
                if (!refusal)
                    continue;
                OptionProblem problem;
                const bool never = refusal.reason == RunRefusal::Reason::BlocksNeverGetThrough;
                // A block that never gets through is blamed on --p, and any other refusal, too
                // many steps, on --N.
                problem.option = never ? "--p" : "--N";
                problem.kind = never ? Kind::BlocksNeverGetThrough : Kind::TooManySteps;
                problem.text = std::string(protocol->id);
                problem.k = k;
                problem.p = p;
                problem.h = h;
                problem.N = N;
                problem.value = refusal.value;
                // value and limit are the chance or the step estimate and its bound; english()
                // shows them with two significant digits.
                problem.limit = refusal.limit;
                throw SeriesOptionError(std::move(problem));
            }
}

// Every item of a scenario must name a block of every point's run (the smallest N stands
// for all), and a direction one of the series' protocols sends.
void checkLosses(const SeriesPlan& plan) {
    // Nothing to check without a scenario or without any N.
    if (!plan.losses || plan.N.empty())
        return;
    std::optional<LossProblem> problem =
        plan.losses->problem(*std::min_element(plan.N.begin(), plan.N.end()));
    // The scenario's direction check against the protocols runs only when every block named exists
    // at the smallest N.
    if (!problem)
        problem = plan.losses->unusedProblem(plan.protocols);
    if (problem) {
        OptionProblem refused;
        refused.option = "--losses";
        refused.kind = Kind::BadLosses;
        refused.losses = *problem;
        throw SeriesOptionError(std::move(refused));
    }
}

std::string shortReal(double value) {
    char buffer[32];
    // Two significant digits: 0.000123 gives "0.00012", 1500000 gives "1.5e+06".
    std::snprintf(buffer, sizeof buffer, "%.2g", value);
    return buffer;
}

} // namespace

std::string OptionProblem::english() const {
    // With no option (Other from the parser) the message is the text alone; otherwise it starts
    // "--name: ".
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
        // The step is shown as written after the last ':', so "1:9:0" gives "range 1:9:0 has step
        // 0; the step must be positive".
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
        // "point" and "run" are singular only when their counts are exactly "1" and 1.
        return head + "the series would have " + points + (points == "1" ? " point" : " points") +
               " x " + std::to_string(runs) + (runs == 1 ? " run" : " runs") + " = " + total +
               " runs, more than the " + std::to_string(max) + " allowed";
    case Kind::GivenTwice:
        // The hint to give one list is added only to options whose type name is LIST.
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
    case Kind::BadLosses:
        return head + losses.english();
    case Kind::Other:
        break;
    }
    return head + text;
}

// For example "1:9:2, 20" gives 1,3,5,7,9,20. Both ends of a range must lie in min..max; values
// keep the order given, and duplicates stay.
std::vector<std::int32_t> SeriesOptions::parseList(const std::string& option,
                                                   const std::string& text, std::int64_t min,
                                                   std::int64_t max) {
    std::vector<std::int32_t> values;
    for (const std::string& rawItem : TextFields::split(text, ',')) {
        const std::string item = trimmed(rawItem);
        // An item blank after trimming, as in "1,,3", is refused with the whole list's text.
        if (item.empty())
            refuse(option, Kind::EmptyItem, text);
        const std::vector<std::string> parts = TextFields::split(item, ':');
        // More than two colons, or any blank part as in "1:" or ":5", is neither a value nor a
        // range.
        if (parts.size() > 3 || std::any_of(parts.begin(), parts.end(), [](const std::string& p) {
                return trimmed(p).empty();
            }))
            refuse(option, Kind::NotValueOrRange, item);
        if (parts.size() == 1) {
            values.push_back(static_cast<std::int32_t>(number(option, item, min, max)));
            continue;
        }
        // A range's ends must themselves be values of the option, so "0:9" fails on 0 even when
        // later values would be in range.
        const std::int64_t from = number(option, parts[0], min, max);
        const std::int64_t to = number(option, parts[1], min, max);
        std::int64_t step = 1;
        if (parts.size() == 3) {
            // A step need not be a value of the option, but beyond max it makes no range.
            try {
                // The step is parsed with no limits, so only a non-number fails here; a step past
                // int64 is clamped by its sign and then falls into StepNotPositive or
                // StepTooLarge.
                step = number(option, parts[2], std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max());
            } catch (const SeriesOptionError& e) {
                if (e.problem().kind != Kind::OutOfRange)
                    throw;
                step = trimmed(parts[2])[0] == '-' ? std::numeric_limits<std::int64_t>::min()
                                                   : std::numeric_limits<std::int64_t>::max();
            }
            // StepTooLarge carries 1..max, which english() shows as the steps allowed.
            if (step > max)
                refuse(option, Kind::StepTooLarge, item, 1, max);
        }
        if (step <= 0) {
            OptionProblem problem;
            problem.option = option;
            problem.kind = Kind::StepNotPositive;
            problem.text = item;
            // The step number travels with the problem; the message itself quotes the step as
            // written.
            problem.step = step;
            throw SeriesOptionError(std::move(problem));
        }
        if (to < from)
            refuse(option, Kind::RangeDescending, item);
        // Integer division keeps the last value at or below to: 100:900:300 gives (800 / 300) + 1
        // = 3 values, 100, 400, 700.
        const std::int64_t count = (to - from) / step + 1;
        // Checked before any value is pushed, so a huge range is refused without building it.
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
    // False before addTo binds an app; an option counts as given once the parser has seen it at
    // least once.
    if (app_ == nullptr)
        return false;
    const CLI::Option* o = app_->get_option_no_throw(option);
    return o != nullptr && o->count() > 0;
}

void SeriesOptions::describeProgram(CLI::App& app, const std::string& program) {
    app.set_help_flag("--help", "print this help and exit");
    // --version prints the program's name and ULVAMIR_VERSION.
    app.set_version_flag("--version", program + " " + ULVAMIR_VERSION,
                         "print \"" + program + " <version>\" and exit");
    app.get_formatter()->column_width(24);
}

void SeriesOptions::parseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    // Every option at most once, every value present: checked on the words as written,
    // before the parser, whose own messages for these cases name the wrong thing.
    std::map<const CLI::Option*, int> seen;
    // "--" ends the options: what follows is an argument even when it begins with a dash,
    // and the programs take none.
    int optionsEnd = argc;
    // Only the first "--" counts; words after it are never passed to the parser.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--") {
            optionsEnd = i;
            break;
        }
    for (int i = 1; i < optionsEnd; ++i) {
        const std::string arg = argv[i];
        // Only "--" words are checked here; values and single-dash words are left to the parser.
        if (arg.rfind("--", 0) != 0)
            continue;
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const CLI::Option* option = app.get_option_no_throw(name);
        // The name ends at '=', so "--k=5" is looked up as "--k".
        if (option == nullptr)
            continue; // unknown: refused after parsing, with the other leftovers
        // An option that takes all its occurrences (the lab's --open) may repeat.
        if (++seen[option] > 1 &&
            option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll)
            refuse(name, Kind::GivenTwice, option->get_type_name());
        // A flag takes no value, so "--help=x" is FlagWithValue.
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
            // A value is missing when no word is left before "--" or the next word starts with
            // "--": "--k --N 5" names --k. A single-dash value such as "-5" is taken.
            if (i + 1 >= optionsEnd || std::string(argv[i + 1]).rfind("--", 0) == 0)
                refuse(name, Kind::ValueMissing);
            // The value word is skipped, so a value that starts with a dash is not read as an
            // option.
            value = argv[++i];
        }
        // Only the separate form can give an empty file name, since "--name=" is already
        // ValueMissing.
        if (option->get_type_name() == "FILE" && value.empty())
            refuse(name, Kind::FileNameEmpty);
    }
    try {
        // optionsEnd serves as the count, so the parser never sees "--" or what follows it.
        app.parse(optionsEnd, argv);
    } catch (const CLI::Success&) {
        // Help and version are passed through for the caller to print and exit.
        throw; // --help, --version
    } catch (const CLI::ParseError& e) {
        // Any other parser error is shown with the parser's own text, under no option.
        refuse({}, Kind::Other, e.what());
    }
    std::vector<std::string> extras = app.remaining();
    if (extras.empty()) {
        // With no leftovers, the first word after "--", if any, is an unexpected argument.
        if (optionsEnd + 1 < argc)
            refuse(argv[optionsEnd + 1], Kind::UnexpectedArgument, app.get_name());
        return;
    }
    // A leftover of two or more characters starting with '-' is an unknown option, named without
    // its value; "-" alone is an argument.
    const auto isOption = [](const std::string& text) { return text.size() > 1 && text[0] == '-'; };
    const auto option = std::find_if(extras.begin(), extras.end(), isOption);
    if (option != extras.end())
        refuse(option->substr(0, option->find('=')), Kind::UnknownOption);
    refuse(extras.front(), Kind::UnexpectedArgument, app.get_name());
}

// Each item is trimmed and looked up in ProtocolRegistry; order and repeats are kept as given.
std::vector<const Protocol*> SeriesOptions::parseProtocols(const std::string& text) {
    std::vector<const Protocol*> protocols;
    for (const std::string& rawItem : TextFields::split(text, ',')) {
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

std::span<const SeriesOption> SeriesOptions::table() {
    // Built once: the fixed options of kTable, then one LIST option for each parameter of each
    // registered protocol, in registry order.
    static const std::vector<SeriesOption> options = [] {
        std::vector<SeriesOption> all(std::begin(kTable), std::end(kTable));
        // Owns the "--" names that the added options' name fields view, and lives as long as the
        // program.
        static std::vector<std::string> names; // the options' names, for the views
        for (const Protocol* protocol : ProtocolRegistry::all())
            names.reserve(names.size() + protocol->parameters.size());
        for (const Protocol* protocol : ProtocolRegistry::all())
            for (const ProtocolParameter& parameter : protocol->parameters) {
                names.push_back("--" + std::string(parameter.name));
                SeriesOption option;
                option.name = names.back();
                option.typeName = "LIST";
                option.help = parameter.help;
                option.label = parameter.label;
                option.field = parameter.field;
                option.example = parameter.example;
                option.limitsInHint = true;
                option.min = parameter.min;
                option.max = parameter.max;
                option.parameter = &parameter;
                all.push_back(option);
            }
        return all;
    }();
    return options;
}

// A linear search by exact name; nullptr when no option has it.
const SeriesOption* SeriesOptions::find(std::string_view name) {
    for (const SeriesOption& option : table())
        if (option.name == name)
            return &option;
    return nullptr;
}

// The line is the help text, then the protocol ids, or ", each " and limits for a list, then the
// default. defaultWords starting with ':' attach with no space, as in "(default: the number of
// cores)"; without defaultWords the default is the option's text in a default SeriesPlan.
std::string SeriesOptions::help(const SeriesOption& option) {
    std::string line(option.help);
    if (option.kind == OptionKind::Protocols)
        line += ": " + ProtocolRegistry::idList();
    else if (option.kind != OptionKind::Losses)
        line +=
            (option.kind == OptionKind::List ? ", each " : ", ") + limits(option.min, option.max);
    if (!option.defaultWords)
        return line + " (default " + text(option, SeriesPlan{}) + ")";
    const std::string words = option.defaultWords();
    return line + " (default" + (words.rfind(':', 0) == 0 ? "" : " ") + words + ")";
}

const std::vector<std::int32_t>& SeriesOptions::listOf(const SeriesOption& option,
                                                       const SeriesPlan& plan) {
    // A protocol parameter's list is kept in the plan by parameter; the fixed lists are reached
    // through their SeriesPlan member pointer.
    return option.parameter ? plan.listOf(*option.parameter) : plan.*option.list;
}

std::string SeriesOptions::hint(const SeriesOption& option) {
    // Either the example alone, or "min..max" followed by ", " and the example when there is one.
    if (!option.limitsInHint)
        return std::string(option.example);
    return limits(option.min, option.max) +
           (option.example.empty() ? "" : ", " + std::string(option.example));
}

std::string SeriesOptions::text(const SeriesOption& option, const SeriesPlan& plan, unsigned jobs) {
    std::string out;
    switch (option.kind) {
    case OptionKind::Protocols:
        for (const Protocol* protocol : plan.protocols)
            out += (out.empty() ? "" : ",") + std::string(protocol->id);
        return out;
    case OptionKind::List:
        for (const std::int32_t value : listOf(option, plan))
            out += (out.empty() ? "" : ",") + std::to_string(value);
        return out;
    case OptionKind::Losses:
        return plan.losses ? plan.losses->text() : std::string();
    case OptionKind::Number:
        break;
    }
    // A Number option without get is --jobs, shown from the jobs argument and empty when it is 0.
    if (option.get)
        return std::to_string(option.get(plan));
    return jobs == 0 ? std::string() : std::to_string(jobs);
}

// Every option's text, keyed by name, in the form fromTexts reads back.
std::map<std::string, std::string> SeriesOptions::texts(const SeriesPlan& plan, unsigned jobs) {
    std::map<std::string, std::string> all;
    for (const SeriesOption& option : table())
        all[std::string(option.name)] = text(option, plan, jobs);
    return all;
}

// Parses one option's text into plan or jobs; a text the option cannot take throws
// SeriesOptionError naming the option.
void SeriesOptions::set(const SeriesOption& option, const std::string& text) {
    const std::string name(option.name);
    switch (option.kind) {
    case OptionKind::Protocols:
        plan.protocols = parseProtocols(text);
        return;
    case OptionKind::List:
        if (option.parameter)
            plan.parameterLists[std::string(option.parameter->name)] =
                parseList(name, text, option.min, option.max);
        else
            plan.*option.list = parseList(name, text, option.min, option.max);
        return;
    case OptionKind::Losses:
        try {
            // A scenario that parses empty leaves losses null, which means the generator's draws.
            const LossScenario scenario = LossScenario::parse(text);
            plan.losses =
                scenario.empty() ? nullptr : std::make_shared<const LossScenario>(scenario);
        } catch (const LossScenarioError& e) {
            OptionProblem problem;
            problem.option = name;
            problem.kind = Kind::BadLosses;
            problem.losses = e.problem();
            throw SeriesOptionError(std::move(problem));
        }
        return;
    case OptionKind::Number:
        break;
    }
    if (option.set) {
        option.set(plan, number(name, text, option.min, option.max));
        return;
    }
    // A blank text means the number of cores; hardware_concurrency may return 0, so at least 1.
    jobs = trimmed(text).empty()
               ? std::max(1u, std::thread::hardware_concurrency())
               : static_cast<unsigned>(number(name, text, option.min, option.max));
}

// Options missing from the map keep the defaults of a new plan; the plan-wide checks run in the
// order total, protocols, losses, so a grid too large is refused before protocols are tried on it.
SeriesOptions SeriesOptions::fromTexts(const std::map<std::string, std::string>& texts) {
    SeriesOptions options;
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    for (const SeriesOption& option : table()) {
        const auto it = texts.find(std::string(option.name));
        if (it != texts.end())
            options.set(option, it->second);
    }
    checkTotal(options.plan);
    checkProtocols(options.plan);
    checkLosses(options.plan);
    return options;
}

void SeriesOptions::addTo(CLI::App& app) {
    app_ = &app;
    for (const SeriesOption& option : table())
        app.add_option(std::string(option.name), texts_[std::string(option.name)], help(option))
            ->type_name(std::string(option.typeName))
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void SeriesOptions::finish() {
    // Repeats are refused here as well, for an app parsed without parseCommandLine's own check of
    // the words.
    if (app_ != nullptr)
        for (const CLI::Option* option : app_->get_options())
            if (option->count() > 1 &&
                option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll)
                refuse(option->get_name(), Kind::GivenTwice, option->get_type_name());
    // Parsed into a fresh object, so this one's plan and jobs change only when every check passes.
    SeriesOptions parsed;
    parsed.jobs = std::max(1u, std::thread::hardware_concurrency());
    for (const SeriesOption& option : table())
        if (given(std::string(option.name)))
            parsed.set(option, texts_.find(option.name)->second);
    try {
        checkTotal(parsed.plan);
    } catch (const SeriesOptionError& e) {
        // A series too large is told under the option given that makes it largest: --runs
        // only when it was given and gives more than any list.
        OptionProblem problem = e.problem();
        // For example, with --runs 5, --k of 3 values and --p of 10, largest starts at 5, --k does
        // not pass it and --p does, so the problem is told under --p; on a tie the option counted
        // first keeps it.
        std::size_t largest = given("--runs") ? static_cast<std::size_t>(parsed.plan.runs) : 0;
        for (const SeriesOption& option : table()) {
            if (option.kind == OptionKind::Number || option.kind == OptionKind::Losses ||
                !given(std::string(option.name)))
                continue;
            const std::size_t size = option.kind == OptionKind::Protocols
                                         ? parsed.plan.protocols.size()
                                         : listOf(option, parsed.plan).size();
            if (size > largest) {
                problem.option = option.name;
                largest = size;
            }
        }
        throw SeriesOptionError(std::move(problem));
    }
    checkProtocols(parsed.plan);
    checkLosses(parsed.plan);
    plan = std::move(parsed.plan);
    jobs = parsed.jobs;
}

// Checks a plan built elsewhere by the same rules: each list is non-empty and in range, and each
// Number with a getter is in range (--jobs has none). The plan-wide checks then follow.
void SeriesOptions::check(const SeriesPlan& s) {
    for (const SeriesOption& option : table()) {
        if (option.kind == OptionKind::List)
            checkValues(std::string(option.name), listOf(option, s), option.min, option.max);
        else if (option.kind == OptionKind::Number && option.get) {
            const std::int64_t value = option.get(s);
            if (value < option.min || value > option.max)
                refuse(std::string(option.name), Kind::OutOfRange, std::to_string(value),
                       option.min, option.max);
        }
    }
    checkTotal(s);
    checkProtocols(s);
    checkLosses(s);
}

} // namespace ulvamir
