// ulvamir-series: runs a series of experiment-mode runs and prints statistics beside theory.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "AtomicFile.h"
#include "SeriesOptions.h"
#include "SeriesOutput.h"
#include "SeriesRunner.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;
const char* const kUsageHint = "Run with --help for more information.";

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onSignal(int) {
    interrupted.store(true);
}

void catchSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int usageError(const std::string& message) {
    std::cerr << message << '\n' << kUsageHint << '\n';
    return kExitUsage;
}

std::string clock(double seconds) {
    const auto s = static_cast<long long>(seconds + 0.5);
    char buffer[32];
    if (s >= 3600)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", s / 60, s % 60);
    return buffer;
}

// One line on standard error, redrawn in place: a bar, runs done and the time left.
void drawProgress(const ulvamir::SeriesRunner::Progress& p, double elapsed) {
    const double fraction =
        p.blocksTotal > 0 ? static_cast<double>(p.blocksDone) / static_cast<double>(p.blocksTotal)
        : p.runsTotal > 0 ? static_cast<double>(p.runsDone) / static_cast<double>(p.runsTotal)
                          : 1.0;
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(fraction * kWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    std::string left = "--:--";
    if (fraction > 0.0 && elapsed > 0.5)
        left = clock(elapsed * (1.0 - fraction) / fraction);
    std::fprintf(stderr, "\r[%s] %lld/%lld runs  %3d%%  %s left\033[K", bar.c_str(),
                 static_cast<long long>(p.runsDone), static_cast<long long>(p.runsTotal),
                 static_cast<int>(fraction * 100.0), left.c_str());
    std::fflush(stderr);
}

void clearProgress() {
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
}

const char* const kDescription =
    "Runs a series of experiment-mode runs of the Ульвамир link simulation without a display\n"
    "and prints, for every point of the grid k x p x h x N, the mean number of re-requests\n"
    "(Nres) with its standard deviation and 95% confidence half-width, the mean number of loop\n"
    "steps, the mean useful throughput N/steps, and the values theory expects.";

const char* const kFooter =
    "LIST: comma-separated items; an item is a whole number or an inclusive range a:b or\n"
    "a:b:step (step > 0). Example: --p 99,199,1000:5000:1000 --N 1000:3000:1000.\n"
    "The ten offered values of p, the default: 99,199,499,999,1999,4999,9999,19999,49999,99999.\n"
    "\n"
    "Points go k outermost, then p, then h, then N, in the order the lists give them. Run i\n"
    "(0-based) of every point uses seed S + i (mod 2^32), the same seeds at every point, so\n"
    "differences between points are not blurred by different random numbers. With --runs 1\n"
    "--seed S the counts are exactly those of the simulator's run with seed S. A series of\n"
    "more than 1000000 runs is refused. Results are the same for every --jobs.\n"
    "\n"
    "Formats: table (aligned columns, for a person), csv (one row per point; with --per-run one\n"
    "row per run: k,p,h,N,seed,Nres,Nsent,steps), json (one document; with --per-run each point\n"
    "also lists its runs). The columns and the json schema are described in\n"
    "docs/series-format.md, the theory in docs/theory.md.\n"
    "\n"
    "--output writes the whole file at once (a temporary file in the same folder, renamed at\n"
    "the end): after an error or an interrupt no partial file is left and an existing file is\n"
    "unchanged. Without --output the result goes to standard output. A progress bar with the\n"
    "runs done and the time left goes to standard error when it is a terminal.\n"
    "\n"
    "Exit status: 0 done; 1 the output could not be written; 2 bad options;\n"
    "130 interrupted by SIGINT or SIGTERM (nothing is written).\n";

} // namespace

int main(int argc, char** argv) {
    CLI::App app{kDescription, "ulvamir-series"};
    app.footer(kFooter);
    app.allow_extras();
    app.set_help_flag("--help", "print this help and exit");
    app.set_version_flag("--version", std::string("ulvamir-series ") + ULVAMIR_VERSION,
                         "print \"ulvamir-series <version>\" and exit");
    app.get_formatter()->column_width(24);

    ulvamir::SeriesOptions options;
    options.addTo(app);
    std::string format = "table";
    bool perRun = false;
    std::string output;
    app.add_option("--format", format, "output format: table, csv or json (default table)")
        ->type_name("FORMAT");
    app.add_flag("--per-run", perRun,
                 "csv and table: one row per run instead of per point; json: every point also "
                 "lists its runs");
    app.add_option("--output", output, "write the result to FILE instead of standard output")
        ->type_name("FILE");

    try {
        ulvamir::SeriesOptions::parseCommandLine(app, argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const ulvamir::SeriesOptionError& e) {
        return usageError(e.what());
    }
    try {
        options.finish();
    } catch (const ulvamir::SeriesOptionError& e) {
        return usageError(e.what());
    }
    if (format != "table" && format != "csv" && format != "json")
        return usageError("--format: " + format + " is not one of table, csv, json");
    if (app.get_option("--output")->count() > 0) {
        try {
            ulvamir::AtomicFile::probe(output);
        } catch (const ulvamir::FileWriteError& e) {
            std::cerr << "ulvamir-series: " << e.what() << '\n';
            return kExitFailure;
        }
    }

    catchSignals();
    const bool showProgress = ::isatty(STDERR_FILENO) == 1;
    ulvamir::SeriesRunner runner(options.plan, options.jobs);
    const auto began = std::chrono::steady_clock::now();
    runner.start();
    auto lastDrawn = began - std::chrono::seconds(1);
    while (!runner.done()) {
        if (interrupted.load()) {
            runner.cancel();
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (showProgress && now - lastDrawn >= std::chrono::milliseconds(200)) {
            drawProgress(runner.progress(), std::chrono::duration<double>(now - began).count());
            lastDrawn = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    runner.wait();
    if (showProgress)
        clearProgress();
    if (interrupted.load() || runner.cancelled())
        return kExitInterrupted;

    const std::vector<ulvamir::PointResult> points = runner.results();
    std::ostringstream text;
    if (format == "json")
        ulvamir::SeriesOutput::writeJson(text, options.plan, points, perRun);
    else if (format == "csv" && perRun)
        ulvamir::SeriesOutput::writePerRunCsv(text, points);
    else if (format == "csv")
        ulvamir::SeriesOutput::writeCsv(text, points);
    else if (perRun)
        ulvamir::SeriesOutput::writePerRunTable(text, points);
    else
        ulvamir::SeriesOutput::writeTable(text, points);

    if (output.empty() && app.get_option("--output")->count() == 0) {
        if (interrupted.load())
            return kExitInterrupted;
        std::cout << text.str() << std::flush;
        if (!std::cout) {
            std::cerr << "ulvamir-series: cannot write standard output\n";
            return kExitFailure;
        }
        return 0;
    }
    try {
        if (!ulvamir::AtomicFile::write(output, text.str(), interrupted))
            return kExitInterrupted;
    } catch (const ulvamir::FileWriteError& e) {
        std::cerr << "ulvamir-series: " << e.what() << '\n';
        return kExitFailure;
    }
    return 0;
}
