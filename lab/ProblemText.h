// The Russian wording of a refused series option, for the lab's form.
#pragma once

#include <QString>

#include "SeriesOptions.h"

// The form words the option parser's problems itself, so the window never shows the command
// line's English messages: «k: 4 — вне пределов 5..50».
class ProblemText {
public:
    // The field's name as the form's messages say it: "k", «Прогонов на точку»…
    static QString fieldName(const std::string& option);
    // The whole message, beginning with the field's name.
    static QString russian(const ulvamir::OptionProblem& problem);
};
