// The command line of ulvamir-lab: the series options of ulvamir-series and the lab's own.
#include "LabCommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>

namespace {

const char* const kSeriesOptions[] = {"--protocol", "--k",    "--N",    "--p",
                                      "--h",        "--runs", "--seed", "--jobs"};
const char* const kHint = "Run with --help for more information.";

std::string joined(const std::vector<std::int32_t>& values) {
    std::string text;
    for (const std::int32_t value : values)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

bool endsWith(std::string text, const std::string& ending) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace

bool LabCommandLine::parse(int argc, const char* const* argv) {
    CLI::App app("ulvamir-lab: the lab window for series of runs (Ульвамир — серии опытов). The "
                 "series options fill its form; --run starts the series at once.",
                 "ulvamir-lab");
    app.allow_extras();
    app.set_help_flag("--help", "print this help and exit");
    app.set_version_flag("--version", std::string("ulvamir-lab ") + ULVAMIR_VERSION,
                         "print \"ulvamir-lab <version>\" and exit");
    app.get_formatter()->column_width(24);
    options_ = ulvamir::SeriesOptions();
    options_.addTo(app);
    app.add_flag("--run", run_, "start the series at once");
    app.add_option("--export-csv", exportCsv_,
                   "when the series ends, write its table as csv (the columns of "
                   "ulvamir-series --format csv) to FILE")
        ->type_name("FILE");
    app.add_option("--export-plot", exportPlot_,
                   "when the series ends, write the first plot to FILE (.png: 1600x1000 "
                   "pixels, .svg: the same size)")
        ->type_name("FILE");
    app.add_flag("--quit", quit_,
                 "exit after the series has ended and the files are written (status 1 when a "
                 "write failed)");

    const auto refuse = [this](const std::string& message) {
        error_ = message + "\n" + kHint + "\n";
        status_ = 2;
        return false;
    };
    // The same refusals, in the same words, as ulvamir-series.
    try {
        ulvamir::SeriesOptions::parseCommandLine(app, argc, argv);
    } catch (const CLI::CallForVersion& e) {
        output_ = std::string(e.what()) + "\n";
        status_ = 0;
        return false;
    } catch (const CLI::Success&) { // --help
        output_ = app.help();
        status_ = 0;
        return false;
    } catch (const ulvamir::SeriesOptionError& e) {
        return refuse(e.what());
    }
    try {
        options_.finish();
    } catch (const ulvamir::SeriesOptionError& e) {
        return refuse(e.what());
    }
    if (!exportPlot_.empty() && !endsWith(exportPlot_, ".png") && !endsWith(exportPlot_, ".svg"))
        return refuse("--export-plot: " + exportPlot_ + " does not end in .png or .svg");

    const ulvamir::SeriesPlan& plan = options_.plan;
    std::string protocols;
    for (const ulvamir::Protocol* protocol : plan.protocols)
        protocols += (protocols.empty() ? "" : ",") + std::string(protocol->id);
    texts_ = {{"--protocol", protocols},
              {"--k", joined(plan.k)},
              {"--N", joined(plan.N)},
              {"--p", joined(plan.p)},
              {"--h", joined(plan.h)},
              {"--runs", std::to_string(plan.runs)},
              {"--seed", std::to_string(plan.seed)},
              {"--jobs", ""}};
    seriesGiven_ = false;
    for (const char* name : kSeriesOptions) {
        const CLI::Option* option = app.get_option(name);
        if (option->count() == 0)
            continue;
        seriesGiven_ = true;
        texts_[name] = option->results().back();
    }
    status_ = 0;
    return true;
}
