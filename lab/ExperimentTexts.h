// The texts of the Qt-free libraries (protocols, series options, columns) in the window's language.
#pragma once

#include <QString>
#include <string_view>

// experiments/ writes its few human texts in Russian, marked ULVAMIR_TRANSLATABLE with the
// context each function below looks them up in; the lab's catalogue holds their English. The
// command line and the files use them as they are.
class ExperimentTexts {
public:
    // A protocol's name, its long-run throughput and what an error does; its own parameter's
    // label and example.
    static QString protocol(std::string_view text);
    // A series option's label, field name and example.
    static QString option(std::string_view text);
    // A point column's heading.
    static QString column(std::string_view text);
};
