// The command line of ulvamir-protocols: the lanes' setup, the steps to show and the export.
#include "ProtocolsCommandLine.h"

#include <CLI/CLI.hpp>
#include <QString>
#include <charconv>

#include "ChartFile.h"
#include "FilePath.h"
#include "LossScenario.h"
#include "PathText.h"
#include "ProtocolRegistry.h"

namespace {

// Example: min 1, max 20 and standard 5 give " (1..20, default 5)".
std::string limitsText(const LaneParameter& parameter) {
    return " (" + std::to_string(parameter.min) + ".." + std::to_string(parameter.max) +
           ", default " + std::to_string(parameter.standard) + ")";
}

// The whole text must parse, with no blanks allowed, unlike LaneSetup::set; a value too large for
// 64 bits is rejected.
bool wholeNumber(const std::string& text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && at == end && error == std::errc();
}

} // namespace

// Splits at the first colon, so "1:2:3" fails on "2:3". Example: "3:12" sets first 3 and last 12,
// while "12:3" and "0:5" give a message. first and last are written only on success. Since a is at
// least 1 and b is at least a, b - a + 1 cannot overflow.
std::string ProtocolsCommandLine::parseSteps(const std::string& text, std::int64_t& first,
                                             std::int64_t& last) {
    const auto colon = text.find(':');
    std::int64_t a = 0, b = 0;
    if (colon == std::string::npos || !wholeNumber(text.substr(0, colon), a) ||
        !wholeNumber(text.substr(colon + 1), b))
        return "\"" + text + "\" is not A:B, two step numbers from 1";
    if (a < 1)
        return "the first step " + std::to_string(a) + " is below 1";
    if (b < a)
        return "the last step " + std::to_string(b) + " is before the first " + std::to_string(a);
    if (b - a + 1 > ChartFile::kMaxSteps)
        return std::to_string(b - a + 1) + " steps; a chart holds at most " +
               std::to_string(ChartFile::kMaxSteps);
    first = a;
    last = b;
    return {};
}

bool ProtocolsCommandLine::parse(int argc, const char* const* argv) {
    CLI::App app("ulvamir-protocols: ARQ protocols step by step, side by side, on one channel "
                 "(Ульвамир — протоколы по шагам). Up to four lanes run the same parameters "
                 "with the same draws, or the same losses.",
                 "ulvamir-protocols");
    // With this CLI11 setting, unrecognised words are collected instead of causing a parse error.
    app.allow_extras();
    ulvamir::SeriesOptions::describeProgram(app, "ulvamir-protocols");

    std::string protocols;
    // The default shown is taken from a fresh LaneSetup, so it follows standardProtocols().
    app.add_option("--protocol", protocols,
                   "the lanes, up to " + std::to_string(LaneSetup::kMaxLanes) +
                       " protocols separated by commas, from " +
                       ulvamir::ProtocolRegistry::idList() + " (default " +
                       LaneSetup().protocolIds() + ")")
        ->type_name("LIST");
    const auto parameters = LaneSetup::parameters();
    std::vector<std::string> texts(parameters.size());
    // Each value is read as text into texts[i], which runs parallel to parameters, and is parsed
    // later by LaneSetup::set so that the refusal names the option and its limits.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        app.add_option(std::string(parameters[i].name), texts[i],
                       std::string(parameters[i].help) + limitsText(parameters[i]))
            ->type_name(parameters[i].id == LaneParameter::Id::Seed ? "S" : "VALUE");
    std::string losses, lossesFile, steps;
    app.add_option("--losses", losses,
                   "the transmissions that are hit, instead of the channel's draws: "
                   "BLOCK:ATTEMPT items separated by commas, blocks from 0, attempts from 1, "
                   "for example \"3:1,7:1,7:2\"; for blocking a direction first, A or B: "
                   "\"A3:1,B5:1\"")
        ->type_name("LIST");
    app.add_option("--losses-file", lossesFile,
                   "read the scenario of --losses from FILE (the window's scenario file)")
        ->type_name("FILE");
    app.add_option("--steps", steps,
                   "the steps the chart shows, from 1; at most " +
                       std::to_string(ChartFile::kMaxSteps) +
                       " (default 1:" + std::to_string(kDefaultLastStep) + ")")
        ->type_name("A:B");
    app.add_option("--export-chart", exportChart_,
                   "write the chart of the steps, every lane, with a caption line, to FILE by "
                   "its ending: .png, .svg or .pdf (text kept as text)")
        ->type_name("FILE");
    addLanguage(app);
    app.add_flag("--quit", quit_,
                 "exit once the chart is written; no window is shown (status 1 when the write "
                 "failed)");

    if (!parseWords(app, argc, argv) || !takeLanguage(app))
        return false;

    // The setup is reset on every call, so values from an earlier parse are not carried over.
    setup_ = LaneSetup();
    setupGiven_ = false;
    try {
        // Only options that were given are applied, protocols first and then parameters in table
        // order; the first refusal ends the parse.
        if (app.get_option("--protocol")->count() > 0) {
            setup_.setProtocols(protocols);
            setupGiven_ = true;
        }
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (app.get_option(std::string(parameters[i].name))->count() > 0) {
                setup_.set(parameters[i], texts[i]);
                setupGiven_ = true;
            }
    } catch (const ulvamir::SeriesOptionError& e) {
        return refuse(e.what());
    }

    const bool lossesGiven = app.get_option("--losses")->count() > 0;
    const bool fileGiven = app.get_option("--losses-file")->count() > 0;
    // --losses and --losses-file exclude each other, and either one excludes --seed.
    if (lossesGiven && fileGiven)
        return refuse("--losses-file: --losses gives the scenario already; give one of them");
    if ((lossesGiven || fileGiven) && app.get_option("--seed")->count() > 0)
        return refuse("--seed: the losses of --losses take the place of the channel's draws; "
                      "give --seed or --losses, not both");
    if (lossesGiven || fileGiven) {
        const std::string option = fileGiven ? "--losses-file: " : "--losses: ";
        try {
            const ulvamir::LossScenario scenario = fileGiven
                                                       ? ulvamir::LossScenario::read(lossesFile)
                                                       : ulvamir::LossScenario::parse(losses);
            if (scenario.empty())
                return refuse(option + "the scenario names no transmission; without losses "
                                       "give --seed instead");
            // The scenario is checked against the N already parsed and against the chosen
            // protocols, so this must come after the parameter loop.
            const std::string refusal = scenario.refusal(setup_.N);
            if (!refusal.empty())
                return refuse(option + refusal);
            if (const auto unused = scenario.unusedProblem(setup_.protocols))
                return refuse(option + unused->english());
            setup_.losses = scenario.text();
            setupGiven_ = true;
        } catch (const ulvamir::LossScenarioError& e) {
            return refuse(option + e.what());
        }
    }
    // The check of the series runs only when no loss scenario was given.
    try {
        if (setup_.losses.empty())
            setup_.check();
    } catch (const ulvamir::SeriesOptionError& e) {
        return refuse(e.what());
    }

    stepsGiven_ = app.get_option("--steps")->count() > 0;
    if (stepsGiven_) {
        const std::string problem = parseSteps(steps, firstStep_, lastStep_);
        if (!problem.empty())
            return refuse("--steps: " + problem);
    }
    // Only the file name's ending is checked here; nothing is written yet.
    if (app.get_option("--export-chart")->count() > 0) {
        if (!ChartFile::formatOf(FilePath(exportChart_)))
            return refuse("--export-chart: " + ulvamir::PathText::shown(exportChart_) +
                          " does not end in .png, .svg or .pdf");
    }
    return accept();
}
