// The command line of ulvamir-lab: the series options of ulvamir-series and the lab's own.
#include "LabCommandLine.h"

#include <CLI/CLI.hpp>
#include <QString>

#include "ChartExport.h"
#include "FilePath.h"
#include "PathText.h"
#include "SeriesCsv.h"

namespace {

const char* const kHint = "Run with --help for more information.";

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
    std::vector<std::string> openPaths;
    std::string plotText, scaleX, scaleY;
    app.add_option("--open", openPaths,
                   "open a csv of ulvamir-series --format csv or of the lab as a series; may be "
                   "given several times, the series are drawn together")
        ->type_name("FILE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--plot", plotText,
                   "what the first plot shows: Y against X, Y one of rate, throughput, steps "
                   "and X one of p, h, k, N (default rate:p)")
        ->type_name("Y:X")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--scale-x", scaleX,
                   "the first plot's x scale, log or linear (default: log where the values span "
                   "more than a decade)")
        ->type_name("SCALE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--scale-y", scaleY,
                   "the first plot's y scale, log or linear (default: log where the values span "
                   "more than a decade)")
        ->type_name("SCALE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--export-csv", exportCsv_,
                   "write the table of the current series (the one run, else the last opened) "
                   "as csv (the columns of ulvamir-series --format csv) to FILE")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--export-plot", exportPlot_,
                   "write the first plot to FILE by its ending: .png (1600x1000 pixels), .svg "
                   "(the same size) or .pdf (160x100 mm, text kept as text)")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--quit", quit_,
                 "exit once the files are written, after the series when --run is given; no "
                 "window is shown (status 1 when a write failed)");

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
    for (const char* name :
         {"--plot", "--scale-x", "--scale-y", "--export-csv", "--export-plot", "--run", "--quit"})
        if (app.get_option(name)->count() > 1)
            return refuse(std::string(name) + ": given more than once");
    for (const char* name : {"--export-csv", "--export-plot"})
        if (app.get_option(name)->count() == 1 && app.get_option(name)->as<std::string>().empty())
            return refuse(std::string(name) + ": the file name is empty");
    if (!exportPlot_.empty() && !ChartExport::formatOf(FilePath(exportPlot_)))
        return refuse("--export-plot: " + ulvamir::PathText::shown(exportPlot_) +
                      " does not end in .png, .svg or .pdf");
    plot_.reset();
    if (app.get_option("--plot")->count() + app.get_option("--scale-x")->count() +
            app.get_option("--scale-y")->count() >
        0) {
        PlotChoice choice = PlotChoice::ratePlot();
        if (app.get_option("--plot")->count() > 0) {
            const auto named = PlotChoice::fromPlotName(QString::fromStdString(plotText));
            if (!named)
                return refuse("--plot: \"" + plotText +
                              "\" is not Y:X with Y one of rate, throughput, steps and X one of "
                              "p, h, k, N");
            choice = *named;
        }
        const auto scale = [&](const char* name, const std::string& text, PlotChoice::Scale& into) {
            if (app.get_option(name)->count() == 0)
                return true;
            const auto named = PlotChoice::scaleNamed(QString::fromStdString(text));
            if (!named || *named == PlotChoice::Scale::Auto)
                return false;
            into = *named;
            return true;
        };
        if (!scale("--scale-x", scaleX, choice.xScale))
            return refuse("--scale-x: \"" + scaleX + "\" is not log or linear");
        if (!scale("--scale-y", scaleY, choice.yScale))
            return refuse("--scale-y: \"" + scaleY + "\" is not log or linear");
        plot_ = choice;
    }
    opened_.clear();
    for (const std::string& path : openPaths) {
        if (path.empty())
            return refuse("--open: the file name is empty");
        try {
            opened_.push_back({path, ulvamir::SeriesCsv::readFileIntoStore(path)});
        } catch (const ulvamir::SeriesCsvError& e) {
            opened_.clear();
            return refuse("--open: " + ulvamir::PathText::shown(path) + ": " + e.what());
        }
    }
    if (exports() && !run_ && openPaths.empty())
        return refuse(std::string(exportPlot_.empty() ? "--export-csv" : "--export-plot") +
                      ": nothing to write; give --run or --open");

    // The form shows what was given as it was written, the rest as the series has it.
    texts_ = ulvamir::SeriesOptions::texts(options_.plan);
    seriesGiven_ = false;
    for (const ulvamir::SeriesOption& series : ulvamir::SeriesOptions::table()) {
        const CLI::Option* option = app.get_option(std::string(series.name));
        if (option->count() == 0)
            continue;
        seriesGiven_ = true;
        texts_[std::string(series.name)] = option->results().back();
    }
    status_ = 0;
    return true;
}
