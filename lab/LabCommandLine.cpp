// The command line of ulvamir-lab: the series options of ulvamir-series and the lab's own.
#include "LabCommandLine.h"

#include <CLI/CLI.hpp>
#include <QString>
#include <filesystem>
#include <system_error>

#include "ChartExport.h"
#include "ChartStyle.h"
#include "FilePath.h"
#include "PathText.h"
#include "SeriesCsv.h"

namespace {

// Whether two paths name the same file (as written, or once made absolute and normal).
bool samePath(const std::string& a, const std::string& b) {
    // Equal texts match at once. Otherwise each path is made absolute and then weakly_canonical,
    // which resolves the parts that exist and normalises the rest lexically. This lets "out/a.png"
    // and "./out/../out/a.png" match even before the file exists. Any filesystem error counts as
    // different paths, so the exports are then not refused.
    if (a == b)
        return true;
    std::error_code error;
    const auto canonicalA = std::filesystem::weakly_canonical(std::filesystem::absolute(a), error);
    if (error)
        return false;
    const auto canonicalB = std::filesystem::weakly_canonical(std::filesystem::absolute(b), error);
    return !error && canonicalA == canonicalB;
}

// "a.csv:name": the file and the name given after its last ':', unless the whole text names a
// file (a path may hold ':' too). Otherwise the name is empty.
std::pair<std::string, std::string> fileAndName(const std::string& text) {
    // The name is split off only when the whole text is not an existing file. "runs.csv:fast"
    // gives "runs.csv" and "fast", unless a file named "runs.csv:fast" exists. A leading colon
    // keeps the whole text as the path, so the path is empty only when the text is empty. An error
    // from exists counts as not existing.
    std::error_code error;
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || std::filesystem::exists(text, error))
        return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// "p, h, k, N, window": the names of the parameters, for help and messages.
std::string namesOf(const std::vector<PlotChoice::Parameter>& parameters) {
    // The names are joined with ", ", in the order the list gives them.
    std::string text;
    for (const PlotChoice::Parameter parameter : parameters)
        text += (text.empty() ? "" : ", ") + PlotChoice::name(parameter).toStdString();
    return text;
}

} // namespace

// The steps run in this order: parse the words, finish the series options, check repeats and empty
// names, apply the figure options, check for shared export files, take the language, check the
// plot choice, catch stray words, read opened files, then the series' N. Each refusal returns at
// once, so only the first problem is reported. options_, figure_, plot_, opened_, texts_ and
// seriesGiven_ are set afresh here.
bool LabCommandLine::parse(int argc, const char* const* argv) {
    CLI::App app("ulvamir-lab: the lab window for series of runs (Ульвамир — серии опытов). The "
                 "series options fill its form; --run starts the series at once.",
                 "ulvamir-lab");
    // With allow_extras, CLI11 keeps words it does not know as extras instead of failing the
    // parse.
    app.allow_extras();
    ulvamir::SeriesOptions::describeProgram(app, "ulvamir-lab");
    options_ = ulvamir::SeriesOptions();
    options_.addTo(app);
    app.add_flag("--run", run_, "start the series at once");
    std::vector<std::string> openPaths;
    std::string plotText, scaleX, scaleY;
    // Each --open takes one value and every occurrence is kept, in order. The parser may still add
    // a following bare word as one more value, which the count of --open words below catches.
    app.add_option("--open", openPaths,
                   "open a csv of ulvamir-series --format csv or of the lab as a series, named "
                   "NAME in the legend when given; may be given several times, the series are "
                   "drawn together")
        ->type_name("FILE[:NAME]")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--plot", plotText,
                   "what the first plot shows: Y against X, Y one of rate, throughput, steps "
                   "and X one of " +
                       namesOf(PlotChoice::axes()) + " (default rate:p)")
        ->type_name("Y:X")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--name", seriesName_,
                   "the name of the series run with --run in the list and the legend (default: "
                   "made from its protocols and parameters)")
        ->type_name("NAME")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    std::string colourBy;
    app.add_option("--colour-by", colourBy,
                   "the parameter whose values the first plot's curves are coloured by, one "
                   "of " +
                       namesOf(PlotChoice::groups()) +
                       " (default: the first of p, h, k, N that varies)")
        ->type_name("PARAMETER")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--scale-x", scaleX,
                   "the first plot's x scale, log, linear or auto (default auto: log where the "
                   "values span more than a decade)")
        ->type_name("SCALE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--scale-y", scaleY,
                   "the first plot's y scale, log, linear or auto (default auto: log where the "
                   "values span more than a decade)")
        ->type_name("SCALE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--export-csv", exportCsv_,
                   "write the table of the current series (the one run, else the last opened) "
                   "as csv (the columns of ulvamir-series --format csv) to FILE")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The default format and its pixel size are used only to write the defaults into the help
    // texts.
    const FigureFormat figure;
    const QSize pixels = ChartExport::pixelSize(figure);
    app.add_option("--export-plot", exportPlot_,
                   "write the first plot to FILE by its ending: .png (" +
                       std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) +
                       " pixels), .svg (the same size) or .pdf (" + figure.sizeName() +
                       " mm, text kept as text)")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--export-report", exportReport_,
                   "write the session report to FILE (.pdf): the series' setup, the table with "
                   "theory and marks, both plots with their captions, the version and the date")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    std::string size, fontScale, legend;
    app.add_option("--size", size,
                   "the printed size of --export-plot's figure: WIDTHxHEIGHT in millimetres, or "
                   "a4 (" +
                       FigureFormat::a4().sizeName() + ", the text width of an A4 page) or a5 (" +
                       FigureFormat::a5().sizeName() + "); default " + figure.sizeName())
        ->type_name("SIZE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--font-scale", fontScale,
                   "every text of the figure times this, " + FigureFormat::fontScaleRange() +
                       " (default " + FigureFormat::written(figure.fontScale) + ": " +
                       FigureFormat::written(ChartStyle::kLabelPoints) +
                       " pt labels, no text below 8 pt)")
        ->type_name("SCALE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--legend", legend,
                   "the figure's legend outside the plot, on its right (default), or inside it")
        ->type_name("PLACE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    addLanguage(app)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--quit", quit_,
                 "exit once the files are written, after the series when --run is given; no "
                 "window is shown (status 1 when a write failed)");

    // The same refusals, in the same words, as ulvamir-series.
    if (!parseWords(app, argc, argv))
        return false;
    // finish reports a bad series option by throwing; its message becomes the refusal.
    try {
        options_.finish();
    } catch (const ulvamir::SeriesOptionError& e) {
        return refuse(e.what());
    }
    // TakeLast would quietly keep the last of repeated values, so each repeat is counted and
    // refused instead. Flags are included in the check.
    for (const char* name : {"--plot", "--scale-x", "--scale-y", "--colour-by", "--name", "--size",
                             "--font-scale", "--legend", "--export-csv", "--export-plot",
                             "--export-report", "--run", "--quit", "--lang"})
        if (app.get_option(name)->count() > 1)
            return refuse(std::string(name) + ": given more than once");
    // An option given once with an empty value, such as "--export-csv=", yields an empty string
    // here.
    for (const char* name : {"--export-csv", "--export-plot", "--export-report"})
        if (app.get_option(name)->count() == 1 && app.get_option(name)->as<std::string>().empty())
            return refuse(std::string(name) + ": the file name is empty");
    if (!exportReport_.empty() &&
        ChartExport::formatOf(FilePath(exportReport_)) != ChartExport::Format::Pdf)
        return refuse("--export-report: " + ulvamir::PathText::shown(exportReport_) +
                      " does not end in .pdf");
    figure_ = FigureFormat();
    // The figure starts from its defaults, and only options actually given are applied. The
    // problem text gets the option's name in front, for example "--size: the width 500 mm is
    // outside 60..400".
    const auto figureOption =
        [&](const char* name, const std::string& text,
            std::optional<std::string> (FigureFormat::*set)(const std::string&)) {
            if (app.get_option(name)->count() == 0)
                return std::optional<std::string>();
            const auto problem = (figure_.*set)(text);
            return problem ? std::optional<std::string>(std::string(name) + ": " + *problem)
                           : std::nullopt;
        };
    // All three setters run when the list is built, before the loop looks at any problem. The
    // refusal names the first problem in the order size, font scale, legend.
    for (const auto& problem :
         {figureOption("--size", size, &FigureFormat::setSize),
          figureOption("--font-scale", fontScale, &FigureFormat::setFontScale),
          figureOption("--legend", legend, &FigureFormat::setLegend)})
        if (problem)
            return refuse(*problem);
    // Two exports to one file would leave only the last.
    const std::pair<const char*, const std::string*> exported[] = {
        {"--export-csv", &exportCsv_},
        {"--export-plot", &exportPlot_},
        {"--export-report", &exportReport_}};
    // Each of the three pairs is compared once. The message names the later option of the pair: a
    // report and a plot both going to fig.pdf are refused as "--export-report: fig.pdf is the
    // --export-plot file too".
    for (std::size_t i = 0; i < std::size(exported); ++i)
        for (std::size_t j = i + 1; j < std::size(exported); ++j)
            if (!exported[i].second->empty() && !exported[j].second->empty() &&
                samePath(*exported[i].second, *exported[j].second))
                return refuse(std::string(exported[j].first) + ": " +
                              ulvamir::PathText::shown(*exported[j].second) + " is the " +
                              exported[i].first + " file too; give each export a file of its own");
    // A failed language choice returns false directly, without going through refuse.
    if (!takeLanguage(app))
        return false;
    // "--name=" with an empty value is refused, and so is a name given without --run.
    if (app.get_option("--name")->count() > 0 && seriesName_.empty())
        return refuse("--name: the name is empty");
    if (!seriesName_.empty() && !run_)
        return refuse("--name: names the series run, but --run is not given");
    if (!exportPlot_.empty() && !ChartExport::formatOf(FilePath(exportPlot_)))
        return refuse("--export-plot: " + ulvamir::PathText::shown(exportPlot_) +
                      " does not end in .png, .svg or .pdf");
    // The plot choice stays empty unless one of the four plot options is given. It then starts
    // from ratePlot, and --plot replaces the whole choice before the scales and the colour
    // parameter are applied. Applying --plot last would throw those away.
    plot_.reset();
    if (app.get_option("--plot")->count() + app.get_option("--scale-x")->count() +
            app.get_option("--scale-y")->count() + app.get_option("--colour-by")->count() >
        0) {
        PlotChoice choice = PlotChoice::ratePlot();
        if (app.get_option("--plot")->count() > 0) {
            const auto named = PlotChoice::fromPlotName(QString::fromStdString(plotText));
            if (!named)
                return refuse("--plot: \"" + plotText +
                              "\" is not Y:X with Y one of rate, throughput, steps and X one of " +
                              namesOf(PlotChoice::axes()));
            choice = *named;
        }
        // An option that was not given leaves the choice's scale as it is and counts as success.
        const auto scale = [&](const char* name, const std::string& text, PlotChoice::Scale& into) {
            if (app.get_option(name)->count() == 0)
                return true;
            const auto named = PlotChoice::scaleNamed(QString::fromStdString(text));
            if (!named)
                return false;
            into = *named;
            return true;
        };
        if (!scale("--scale-x", scaleX, choice.xScale))
            return refuse("--scale-x: \"" + scaleX + "\" is not log, linear or auto");
        if (!scale("--scale-y", scaleY, choice.yScale))
            return refuse("--scale-y: \"" + scaleY + "\" is not log, linear or auto");
        if (app.get_option("--colour-by")->count() > 0) {
            const auto named = PlotChoice::parameterNamed(QString::fromStdString(colourBy));
            if (!named)
                return refuse("--colour-by: \"" + colourBy + "\" is not one of " +
                              namesOf(PlotChoice::groups()));
            choice.group = *named;
        }
        plot_ = choice;
    }
    // "--open a.csv foo": the parser takes foo as one more file; it is a stray word.
    std::size_t opens = 0;
    // Each "--open" or "--open=FILE" word accounts for exactly one value. With "--open a.csv foo"
    // the count is 1 but two values were collected, so "foo" is refused as a stray word.
    for (int i = 1; i < argc; ++i)
        opens += std::string_view(argv[i]) == "--open" ||
                 std::string_view(argv[i]).rfind("--open=", 0) == 0;
    if (openPaths.size() > opens)
        return refuse(openPaths[opens] + ": unexpected argument; ulvamir-lab takes options only");
    opened_.clear();
    // Every file is read into its own store. On the first failure the whole list is cleared, so no
    // partial set of opened series remains.
    for (const std::string& text : openPaths) {
        const auto [path, name] = fileAndName(text);
        if (path.empty())
            return refuse("--open: the file name is empty");
        try {
            opened_.push_back({path, name, ulvamir::SeriesCsv::readFileIntoStore(path)});
        } catch (const ulvamir::SeriesCsvError& e) {
            opened_.clear();
            return refuse("--open: " + ulvamir::PathText::shown(path) + ": " + e.what());
        }
    }
    // If an export is asked for with neither --run nor --open, the refusal names the first one
    // given, in the order csv, plot, report.
    if (exports() && !run_ && openPaths.empty())
        return refuse(std::string(!exportCsv_.empty()    ? "--export-csv"
                                  : !exportPlot_.empty() ? "--export-plot"
                                                         : "--export-report") +
                      ": nothing to write; give --run or --open");

    // all_of is true on an empty list of N as well, so --run with no N at all is refused too.
    const ulvamir::SeriesPlan& plan = options_.plan;
    // N = 0 sends no block: a series of such points has nothing to measure or to draw.
    if (run_ && std::all_of(plan.N.begin(), plan.N.end(), [](std::int32_t n) { return n == 0; }))
        return refuse("--N: with N = 0 no block is sent and there is nothing to measure; give "
                      "N of at least 1");
    // The form shows what was given as it was written, the rest as the series has it.
    texts_ = ulvamir::SeriesOptions::texts(options_.plan);
    seriesGiven_ = false;
    // The form starts from the plan's own texts. Each series option that was given then replaces
    // its entry with the text of its last occurrence, exactly as typed, and marks the series as
    // given.
    for (const ulvamir::SeriesOption& series : ulvamir::SeriesOptions::table()) {
        const CLI::Option* option = app.get_option(std::string(series.name));
        if (option->count() == 0)
            continue;
        seriesGiven_ = true;
        texts_[std::string(series.name)] = option->results().back();
    }
    return accept();
}
