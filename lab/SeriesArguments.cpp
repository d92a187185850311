// Checks the texts of the lab's series fields exactly as ulvamir-series checks its options.
#include "SeriesArguments.h"

#include <CLI/CLI.hpp>

namespace ulvamir {

SeriesOptions SeriesArguments::parse(const std::vector<Argument>& arguments) {
    SeriesOptions options;
    CLI::App app;
    options.addTo(app);
    // CLI11 takes the arguments last to first. "--k=text" keeps a text that begins with a
    // dash a value rather than an option; an empty text goes as an empty argument of its own,
    // as a shell passes --k "".
    std::vector<std::string> args;
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
        if (it->second.empty()) {
            args.push_back("");
            args.push_back(it->first);
        } else {
            args.push_back(it->first + "=" + it->second);
        }
    }
    try {
        app.parse(args);
    } catch (const CLI::ParseError& error) {
        OptionProblem problem;
        problem.text = error.what();
        throw SeriesOptionError(std::move(problem));
    }
    options.finish();
    return options;
}

std::optional<OptionProblem> SeriesArguments::fieldError(const std::string& option,
                                                         const std::string& text) {
    // One run per point and one error parameter keep the whole series small, so a refusal
    // can only come from the field itself (or from the field alone making it too large).
    std::vector<Argument> arguments{{option, text}};
    if (option != "--runs")
        arguments.emplace_back("--runs", "1");
    if (option != "--p")
        arguments.emplace_back("--p", "99");
    try {
        parse(arguments);
    } catch (const SeriesOptionError& error) {
        return error.problem();
    }
    return {};
}

} // namespace ulvamir
