// Checks the texts of the lab's series fields exactly as ulvamir-series checks its options.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SeriesOptions.h"

namespace ulvamir {

// The form's texts go through the very option parser of ulvamir-series (CLI11 and
// SeriesOptions), so a value the command refuses is refused here with the same one-line
// message, and a value it takes gives the same series.
class SeriesArguments {
public:
    // One option and its text, the option with its dashes ("--k", "5,50").
    using Argument = std::pair<std::string, std::string>;

    // Parses the arguments as a command line; options not given keep the command's defaults.
    // Throws SeriesOptionError with the command's message.
    static SeriesOptions parse(const std::vector<Argument>& arguments);

    // The problem of one field's text checked on its own (the other options small enough
    // that only this field can be at fault); none when the text is valid.
    static std::optional<OptionProblem> fieldError(const std::string& option,
                                                   const std::string& text);
};

} // namespace ulvamir
