// The command line of ulvamir-lab: the series options of ulvamir-series and the lab's own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FigureFormat.h"
#include "PlotChoice.h"
#include "PointStore.h"
#include "ProgramCommandLine.h"
#include "SeriesOptions.h"
#include "SeriesResult.h"

// The series options (--k --N --p --h --runs --seed --jobs) are parsed and checked by the
// very code of ulvamir-series, so a refusal prints the same one-line message. The lab adds
// --run, --open FILE (any number), --plot Y:X, --scale-x and --scale-y, --export-csv FILE,
// --export-plot FILE (.png, .svg or .pdf), --size, --font-scale, --legend, --colour-by,
// --name, --lang and --quit. Everything is
// checked here, before anything runs: the files to open are read whole, and a refusal names
// the option.
class LabCommandLine : public ProgramCommandLine {
public:
    // Parses the arguments (argv[0] is the program). Returns true when the program should go
    // on; false when it should exit with status() after printing output() on standard
    // output and error() on standard error (help, version, or a refused option).
    bool parse(int argc, const char* const* argv);

    // The series: every option's text as the form should show it, the defaults of
    // ulvamir-series for options not given ("--jobs" empty: one thread per core).
    const std::map<std::string, std::string>& texts() const { return texts_; }
    // Whether any series option was given; when none was, the form shows what it remembers.
    bool seriesGiven() const { return seriesGiven_; }
    const ulvamir::SeriesOptions& options() const { return options_; }

    bool run() const { return run_; }
    bool quit() const { return quit_; }
    const std::string& exportCsv() const { return exportCsv_; }
    const std::string& exportPlot() const { return exportPlot_; }
    const std::string& exportReport() const { return exportReport_; }
    // Anything to export (--export-csv, --export-plot or --export-report given).
    bool exports() const {
        return !exportCsv_.empty() || !exportPlot_.empty() || !exportReport_.empty();
    }

    // The exported figures' size, font scale and legend (--size, --font-scale, --legend).
    const FigureFormat& figure() const { return figure_; }
    // The name of the series run (--name), empty for the automatic one.
    const std::string& seriesName() const { return seriesName_; }

    // The series of --open, in the order given: the path, the name given after it
    // ("a.csv:name"; empty for the file's own) and the points read from it.
    struct Opened {
        std::string path;
        std::string name;
        std::shared_ptr<ulvamir::PointStore> points;
    };
    const std::vector<Opened>& opened() const { return opened_; }
    // The first plot's choice from --plot, --scale-x and --scale-y; none when none was given.
    const std::optional<PlotChoice>& plot() const { return plot_; }

private:
    std::map<std::string, std::string> texts_;
    bool seriesGiven_ = false;
    ulvamir::SeriesOptions options_;
    bool run_ = false, quit_ = false;
    std::string exportCsv_, exportPlot_, exportReport_, seriesName_;
    std::vector<Opened> opened_;
    std::optional<PlotChoice> plot_;
    FigureFormat figure_;
};
