// The options that define a series, shared by ulvamir-series and ulvamir-lab (CLI11).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LossScenario.h"
#include "SeriesPlan.h"

namespace CLI {
class App;
}

namespace ulvamir {

// What is wrong with one option, as data, so that each program can word it in its own
// language: ulvamir-series in English (english()), the lab window in Russian.
struct OptionProblem {
    enum class Kind {
        NotWholeNumber,        // text is not a whole number
        OutOfRange,            // text is outside min..max
        EmptyItem,             // text (the whole list) has an empty item
        NotValueOrRange,       // text (an item) is not a value or a range a:b or a:b:step
        StepNotPositive,       // text (a range) has step `step`
        StepTooLarge,          // text (a range) has a step beyond min..max
        RangeDescending,       // text (a range) ends below its start
        TooManyValues,         // the list gives more than max values
        EmptyList,             // the list is empty
        TooManyRuns,           // points x runs = total runs, more than max
        GivenTwice,            // the option is given more than once; text is its value's type
                               // (LIST: all values go in one list)
        ValueMissing,          // the option is given without its value
        FlagWithValue,         // the option takes no value; text is the value given
        FileNameEmpty,         // the option's FILE is an empty text
        UnknownOption,         // option is not an option of the program
        UnexpectedArgument,    // option is a stray argument; text is the program's name
        UnknownProtocol,       // text is not the id of a protocol
        BlocksNeverGetThrough, // protocol text at k, p: a block gets through with chance
                               // value, below limit
        TooManySteps,          // protocol text at k, p, h, N: about value steps, over limit
        BadLosses,             // the loss scenario is refused: losses says why
        Other                  // any other parser error; text is its whole message
    };
    std::string option; // with its dashes: "--k"
    Kind kind = Kind::Other;
    std::string text;
    std::int64_t min = 0, max = 0, step = 0, runs = 0;
    std::string points, total; // decimal digits, exact however large the grid
    std::int64_t k = 0, p = 0, h = 0, N = 0;
    double value = 0, limit = 0;
    LossProblem losses;

    // The one-line English message naming the option, for example "--k: 4 is outside 5..50".
    std::string english() const;
};

// A refused option value. what() is the problem's English message; problem() the data.
class SeriesOptionError : public std::runtime_error {
public:
    explicit SeriesOptionError(OptionProblem problem)
        : std::runtime_error(problem.english()), problem_(std::move(problem)) {}
    const OptionProblem& problem() const { return problem_; }

private:
    OptionProblem problem_;
};

// One option of a series, as every program and the lab's form, setups and messages know it.
struct SeriesOption {
    enum class Kind {
        Protocols, // a list of protocol ids
        List,      // a LIST of whole numbers, each in min..max, into the plan's list
        Number,    // one whole number in min..max
        Losses     // a loss scenario (LossScenario), empty for the generator
    };
    std::string_view name;     // with its dashes: "--k"
    std::string_view typeName; // the help's name of its value: "LIST"
    std::string_view help;     // English, before its limits and default: "data field lengths"
    std::string_view label; // the lab form's Russian label: "Длина поля данных k:"
    std::string_view field; // its Russian name in a message: "k", "Прогонов на точку"
    // The form's hint after the limits (or alone, without limitsInHint): "например 5 или 5,20"
    std::string_view example;
    bool limitsInHint = false;
    Kind kind = Kind::List;
    std::int64_t min = 0, max = 0;
    std::vector<std::int32_t> SeriesPlan::*list = nullptr; // a List's values in the plan...
    const ProtocolParameter* parameter = nullptr;          // ... or a protocol parameter's
    // A Number's value in the plan; none for --jobs, which is not a plan's.
    std::int64_t (*get)(const SeriesPlan&) = nullptr;
    void (*set)(SeriesPlan&, std::int64_t) = nullptr;
    // The help's words for a default the plan's text does not say well; empty: the text.
    std::string (*defaultWords)() = nullptr;

    std::string key() const { return std::string(name.substr(2)); } // "k": setups, settings
};

class SeriesOptions {
public:
    static constexpr std::int64_t kMaxJobs = 1024;

    SeriesPlan plan;
    unsigned jobs = 0; // 0 until parsed: then the number of cores unless --jobs is given

    // Parses a LIST: comma-separated items; an item is a value or an inclusive range a:b or
    // a:b:step. Every value must lie in min..max. Throws SeriesOptionError naming option.
    static std::vector<std::int32_t> parseList(const std::string& option, const std::string& text,
                                               std::int64_t min, std::int64_t max);

    // Parses a list of protocol ids ("blocking,go-back-n"). Throws SeriesOptionError.
    static std::vector<const Protocol*> parseProtocols(const std::string& text);

    // Every series option, in the order of the command's help (the order they are checked):
    // those of every series, then the protocols' own parameters (ProtocolRegistry).
    static std::span<const SeriesOption> table();
    // The option of this name ("--k"), or nullptr.
    static const SeriesOption* find(std::string_view name);
    // The English help line of an option: its help, limits and default.
    static std::string help(const SeriesOption& option);
    // The values of a LIST option in a plan.
    static const std::vector<std::int32_t>& listOf(const SeriesOption& option,
                                                   const SeriesPlan& plan);
    // The lab form's Russian hint of an option.
    static std::string hint(const SeriesOption& option);
    // The text of an option's value in a plan ("5,20,50"); --jobs: jobs, empty when 0.
    static std::string text(const SeriesOption& option, const SeriesPlan& plan, unsigned jobs = 0);
    // The texts of every option in a plan; a plan by default gives the command's defaults.
    static std::map<std::string, std::string> texts(const SeriesPlan& plan = {}, unsigned jobs = 0);

    // Parses one option's text into plan and jobs (an empty --jobs: one thread per core).
    // Throws SeriesOptionError naming the option; changes nothing then.
    void set(const SeriesOption& option, const std::string& text);
    // A series from the texts of its options ("--k" -> "5,20"; an option not given keeps its
    // default), parsed and checked as the command parses and checks its options. Throws
    // SeriesOptionError at the first problem.
    static SeriesOptions fromTexts(const std::map<std::string, std::string>& texts);

    // Adds every option of the table to app, bound to this object's texts.
    void addTo(CLI::App& app);
    // After app.parse(): converts and checks the texts (each in the limits of its option, the
    // simulator's Start's for k, N, p and h; a whole series of at most SeriesPlan::kMaxTotalRuns
    // runs; each option at most once; protocols known and able to run every point), filling
    // plan and jobs. Throws SeriesOptionError.
    void finish();

    // Parses a whole command line with app (every option added, allow_extras set), refusing
    // in the same words in every program that uses it: an option given twice ("--format:
    // given more than once"; for a LIST "...; give all values in one list"), an option that
    // takes a value but is followed by nothing or by another option, or written "--k=" ("--k:
    // a value is missing"; the parser alone would take the next option as the value), an
    // empty FILE ("--output: the file name is empty"), any other parser error, an unknown
    // option ("--colour: unknown option") and a stray argument. Throws SeriesOptionError;
    // --help and --version come through as CLI11's CallForHelp and CallForVersion, to be
    // answered by the caller.
    static void parseCommandLine(CLI::App& app, int argc, const char* const* argv);
    // What every program's command line has: --help, --version (printing "<program>
    // <version>") and the help's layout.
    static void describeProgram(CLI::App& app, const std::string& program);
    // The line under every refusal of a command line.
    static constexpr const char* kUsageHint = "Run with --help for more information.";

    // Checks a plan built elsewhere (the lab's form) by the same rules; throws SeriesOptionError.
    static void check(const SeriesPlan& plan);

private:
    bool given(const std::string& option) const; // the option was on the command line

    CLI::App* app_ = nullptr;
    std::map<std::string, std::string, std::less<>> texts_; // the command line's, by name
};

} // namespace ulvamir
