// The options that define a series, shared by ulvamir-series and ulvamir-lab (CLI11).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
        Other                  // any other parser error; text is its whole message
    };
    std::string option; // with its dashes: "--k"
    Kind kind = Kind::Other;
    std::string text;
    std::int64_t min = 0, max = 0, step = 0, points = 0, runs = 0, total = 0;
    std::int64_t k = 0, p = 0, h = 0, N = 0;
    double value = 0, limit = 0;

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

class SeriesOptions {
public:
    // The limits every series value keeps (those of the simulator's Start).
    static constexpr std::int64_t kMinK = RunParameters::kMinK, kMaxK = RunParameters::kMaxK;
    static constexpr std::int64_t kMaxInt = RunParameters::kMaxN; // N and p
    static constexpr std::int64_t kMaxH = RunParameters::kMaxH;
    static constexpr std::int64_t kMaxSeed = 4294967295;

    SeriesPlan plan;
    unsigned jobs = 0; // 0 until parsed: then the number of cores unless --jobs is given

    // Parses a LIST: comma-separated items; an item is a value or an inclusive range a:b or
    // a:b:step. Every value must lie in min..max. Throws SeriesOptionError naming option.
    static std::vector<std::int32_t> parseList(const std::string& option, const std::string& text,
                                               std::int64_t min, std::int64_t max);

    // Parses a list of protocol ids ("blocking,go-back-n"). Throws SeriesOptionError.
    static std::vector<const Protocol*> parseProtocols(const std::string& text);

    // Adds --protocol --k --N --p --h --runs --seed --jobs to app, bound to this object's text
    // fields.
    void addTo(CLI::App& app);
    // After app.parse(): converts and checks the texts (limits of the simulator's Start: k
    // 5..50, N >= 0, p >= 0, h 1..10000000; runs >= 1; seed 0..4294967295; jobs 1..1024; a whole
    // series of at most SeriesPlan::kMaxTotalRuns runs; each option at most once; protocols
    // known and able to run every point), filling plan and jobs. Throws SeriesOptionError.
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

    // Checks a plan built elsewhere (the lab's form) by the same rules; throws SeriesOptionError.
    static void check(const SeriesPlan& plan);

private:
    bool given(const std::string& option) const; // the option was on the command line

    CLI::App* app_ = nullptr;
    std::string protocol_, k_, N_, p_, h_, runs_, seed_, jobs_;
};

} // namespace ulvamir
