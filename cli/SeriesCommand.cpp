// The ulvamir-series command: options, the series, its progress and its output.
//
// The output is opened before the series starts and each point is written as soon as it and
// every point before it are finished, so memory does not grow with the series; a file is
// written under a temporary name and renamed into place at the end (AtomicFile).
#include "SeriesCommand.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "AtomicFile.h"
#include "PathText.h"
#include "ProtocolRegistry.h"
#include "SeriesOptions.h"
#include "SeriesOutput.h"
#include "SeriesRunner.h"
#include "TraceOutput.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSignal = 128; // + the signal's number, as the shell reports a signal

// The signal that asked the command to end, 0 while none has.
std::atomic<int> interrupted{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Signals whose default action ends the process and that ask for it from outside: the command
// stops the series, removes its temporary file and exits with 128 + the signal's number. (A
// fault's signal is left to AtomicFile's handler, which removes the file and lets it end the
// process.)
extern "C" void ulvamirSeriesAskedToEnd(int signal) {
    int none = 0;
    interrupted.compare_exchange_strong(none, signal);
}

void catchSignals() {
    ulvamir::AtomicFile::removeTemporariesOnSignals();
    struct sigaction ending {};
    ending.sa_handler = ulvamirSeriesAskedToEnd;
    sigemptyset(&ending.sa_mask);
    for (const int signal : ulvamir::AtomicFile::endingSignals()) {
        struct sigaction earlier {};
        // A signal ignored when the command started (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &earlier) == 0 && earlier.sa_handler != SIG_IGN)
            ::sigaction(signal, &ending, nullptr);
    }
}

int usageError(const std::string& message) {
    std::cerr << message << '\n' << ulvamir::SeriesOptions::kUsageHint << '\n';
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

// The full bar while the output is finished off and moved into place.
void drawWriting(const ulvamir::SeriesRunner::Progress& p, const std::string& name) {
    std::fprintf(stderr, "\r[%s] %lld/%lld runs  100%%  writing %s\033[K",
                 std::string(30, '#').c_str(), static_cast<long long>(p.runsDone),
                 static_cast<long long>(p.runsTotal), name.c_str());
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
    "steps, the mean useful throughput N/steps, and the values theory expects. With --protocol\n"
    "it runs the classic ARQ protocols on the same channel too, each beside its own theory.";

const char* const kFooterLists =
    "LIST: comma-separated items; an item is a whole number or an inclusive range a:b or\n"
    "a:b:step (step > 0). Example: --p 99,199,1000:5000:1000 --N 1000:3000:1000.\n";

const char* const kFooterRest =
    "The classic protocols send one way over the same channel (same k, p, generator and hit\n"
    "rule), the answer to a block back after h + 1 steps; their Nres columns count\n"
    "retransmissions, and a point where a block almost never gets through is refused.\n"
    "\n"
    "Points go protocol outermost, then k, p, h and N, in the order the lists give them. Run i\n"
    "(0-based) of every point uses seed S + i (mod 2^32), the same seeds at every point, so\n"
    "differences between points are not blurred by different random numbers. With --runs 1\n"
    "--seed S the counts are exactly those of the simulator's run with seed S. A series of\n"
    "more than ";
// ... SeriesPlan::kMaxTotalRuns, then:
const char* const kFooterAfterRuns =
    " runs is refused. Results are the same for every --jobs.\n"
    "\n"
    "--losses LIST runs every run under that loss scenario instead of the generator: the\n"
    "transmissions named (BLOCK:ATTEMPT, blocks from 0, attempts from 1; B in front for the\n"
    "blocking protocol's B -> A direction) are hit, every other gets through; the theory beside\n"
    "the counts stays that of the generator's channel at p. --trace lists one run of one point\n"
    "step by step (csv, or json with --format json): step, protocol, direction, block, attempt,\n"
    "hit, receiver action and the answer that comes in; it takes --seed or --losses.\n"
    "\n"
    "Formats: table (aligned columns, for a person), csv (one row per point; with --per-run one\n"
    "row per run: k,p,h,N,seed,Nres,Nsent,steps,protocol), json (one document; with --per-run\n"
    "each point also lists its runs). The columns and the json schema are described in\n"
    "docs/series-format.md, the theory in docs/theory.md.\n"
    "\n"
    "Each point is written as soon as it and the points before it are finished. --output\n"
    "writes a regular file whole (a temporary file in the same folder, renamed at the end,\n"
    "keeping the old file's permissions, owner and group): after an error or a signal no\n"
    "partial file is left and an existing file is unchanged. A symbolic link is followed and\n"
    "its target replaced; a FIFO, a device, /dev/stdout or /proc/PID/fd/N is written directly.\n"
    "Without --output the result goes to standard output as it comes. A progress bar with the\n"
    "runs done and the time left goes to standard error when it is a terminal, until the\n"
    "output is complete. The rules are in ulvamir-series(1), FILES WRITTEN.\n"
    "\n"
    "Exit status: 0 done; 1 the output could not be written, or the series failed (standard\n"
    "output gets the points finished before), or out of memory; 2 bad options; 128 + n ended\n"
    "by signal n, 130 for SIGINT, 143 for SIGTERM (no file is written; standard output may have\n"
    "received the points finished before).\n";

// The note on the points whose hits follow the generator's low bits (SeriesPlan::lowBitValues).
std::string lowBitsNote(const std::vector<std::int32_t>& values) {
    std::string list;
    for (const std::int32_t value : values)
        list += (list.empty() ? "" : ", ") + std::to_string(value);
    return "p = " + list + ": p + 1 is a power of two, so the hits follow the generator's " +
           "lowest bits and measurements can stray from theory more than chance allows (the " +
           "classic protocols' at p = 15 by 5 to 20%; docs/theory.md, section 7)";
}

// The offered values of p and the protocols, from their one table each.
std::string footer() {
    std::string offered, protocols;
    for (const std::int32_t p : ulvamir::SeriesPlan::kOfferedP)
        offered += (offered.empty() ? "" : ",") + std::to_string(p);
    for (const ulvamir::Protocol* protocol : ulvamir::ProtocolRegistry::all())
        protocols += "  " + std::string(protocol->id) + ": " + std::string(protocol->nameEn) + "\n";
    return std::string(kFooterLists) + "The " +
           std::to_string(ulvamir::SeriesPlan::kOfferedP.size()) +
           " offered values of p, the default: " + offered +
           ".\n\nProtocols (--protocol, default " +
           std::string(ulvamir::ProtocolRegistry::standard().id) + "):\n" + protocols +
           kFooterRest + std::to_string(ulvamir::SeriesPlan::kMaxTotalRuns) + kFooterAfterRuns;
}

// Why --trace cannot trace this series, or nothing: it traces one run of one point.
std::string traceRefusal(const CLI::App& app, const ulvamir::SeriesPlan& plan,
                         ulvamir::SeriesOutput::Format format, bool perRun) {
    if (perRun)
        return "--per-run: a trace lists one run's events; --per-run does not go with --trace";
    if (format == ulvamir::SeriesOutput::Format::Table && app.get_option("--format")->count() > 0)
        return "--format: a trace is written as csv or json, not as a table";
    if (plan.pointCount() != 1)
        return "--trace: traces one point, and the series has " + plan.pointCountText() +
               " points" + "; give one value each to --protocol, --k, --p, --h and --N";
    if (app.get_option("--runs")->count() > 0 && plan.runs != 1)
        return "--trace: traces one run, and --runs gives " + std::to_string(plan.runs) +
               "; give --runs 1 or leave it out";
    return {};
}

// Traces run 0 of the plan's only point (seed S, or the scenario) into the output, streaming:
// memory stays bounded however long the run. Exit status as for a series.
int traceRun(const ulvamir::SeriesPlan& plan, bool json, const std::optional<std::string>& output) {
    std::optional<ulvamir::AtomicFile> file;
    try {
        file.emplace(output ? ulvamir::AtomicFile(*output)
                            : ulvamir::AtomicFile::stream(STDOUT_FILENO, "standard output"));
        const ulvamir::SeriesPoint point = plan.point(0);
        const auto run = point.protocol->runAt(point.parameters(), point.values);
        const ulvamir::RunChannel channel{plan.seedOfRun(0), plan.losses};
        ulvamir::TraceOutput writer(
            json ? ulvamir::TraceOutput::Format::Json : ulvamir::TraceOutput::Format::Csv, point,
            channel, [&file](std::string_view text) { file->write(text); });
        const auto traced = run->traced(channel);
        for (std::int64_t i = 0; !traced->finished(); ++i) {
            traced->step(writer);
            if ((i & 0xFFF) == 0)
                if (const int signal = interrupted.load()) {
                    file->abandon();
                    return kExitSignal + signal;
                }
        }
        writer.finish(traced->counts());
        file->commit();
        if (!file->notice().empty())
            std::cerr << "ulvamir-series: " << file->notice() << '\n';
    } catch (const std::bad_alloc&) {
        if (file)
            file->abandon();
        std::cerr << "ulvamir-series: out of memory\n";
        return kExitFailure;
    } catch (const std::exception& e) {
        if (file)
            file->abandon();
        std::cerr << "ulvamir-series: " << e.what() << '\n';
        return kExitFailure;
    }
    return 0;
}

} // namespace

int SeriesCommand::run(int argc, char** argv,
                       const std::function<void(ulvamir::SeriesRunner&)>& prepare) {
    CLI::App app{kDescription, "ulvamir-series"};
    app.footer(footer());
    app.allow_extras();
    ulvamir::SeriesOptions::describeProgram(app, "ulvamir-series");

    ulvamir::SeriesOptions options;
    options.addTo(app);
    std::string formatName = "table";
    bool perRun = false;
    std::string output;
    app.add_option("--format", formatName, "output format: table, csv or json (default table)")
        ->type_name("FORMAT");
    app.add_flag("--per-run", perRun,
                 "csv and table: one row per run instead of per point; json: every point also "
                 "lists its runs");
    app.add_option("--output", output, "write the result to FILE instead of standard output")
        ->type_name("FILE");
    bool trace = false;
    app.add_flag("--trace", trace,
                 "trace one run of one point step by step instead: its events as csv (the "
                 "default) or json (one value each for --protocol, --k, --p, --h, --N; --runs 1)");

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
    const auto format = ulvamir::SeriesOutput::parseFormat(formatName);
    if (!format)
        return usageError("--format: \"" + formatName + "\" is not one of table, csv, json");
    if (trace) {
        if (const std::string refusal = traceRefusal(app, options.plan, *format, perRun);
            !refusal.empty())
            return usageError(refusal);
        options.plan.runs = 1;
    }
    const bool toFile = app.get_option("--output")->count() > 0;
    const std::string shownOutput =
        toFile ? ulvamir::PathText::shown(output) : std::string("standard output");
    if (const std::vector<std::int32_t> lowBits = options.plan.lowBitValues(); !lowBits.empty())
        std::cerr << "ulvamir-series: note: " << lowBitsNote(lowBits) << '\n';

    // From here on every signal that would end the command first lets it remove its temporary
    // file; and running out of memory anywhere below ends it with status 1 and a message.
    catchSignals();
    if (trace)
        return traceRun(options.plan, *format == ulvamir::SeriesOutput::Format::Json,
                        toFile ? std::optional<std::string>(output) : std::nullopt);
    // The loop below sleeps until a point finishes, or 20 ms at most to look at the signals
    // and redraw the progress. These outlive the runner, whose workers wake the loop to the
    // end, also while stop() waits for them.
    std::mutex wakeMutex;
    std::condition_variable wake;
    bool woken = false;
    std::optional<ulvamir::AtomicFile> file;
    std::optional<ulvamir::SeriesRunner> runner;
    bool showProgress = false;
    const auto stop = [&](int status) {
        if (runner) {
            runner->cancel();
            runner->wait();
        }
        if (showProgress)
            clearProgress();
        if (file)
            file->abandon();
        return status;
    };
    const auto fail = [&](const std::string& message) {
        stop(kExitFailure);
        std::cerr << "ulvamir-series: " << message << '\n';
        return kExitFailure;
    };
    try {
        file.emplace(toFile ? ulvamir::AtomicFile(output)
                            : ulvamir::AtomicFile::stream(STDOUT_FILENO, "standard output"));
        // On a terminal each row is shown as soon as it is written; a file or a pipe takes
        // the rows in large pieces.
        const bool outputOnTerminal = file->terminal();
        // On a terminal that also shows the rows as they come, the rows are the progress; a
        // table comes only at the end, so its bar is shown and cleared before it.
        const bool rowsOnTerminal =
            outputOnTerminal && *format != ulvamir::SeriesOutput::Format::Table;
        showProgress = ::isatty(STDERR_FILENO) == 1 && !rowsOnTerminal;
        ulvamir::SeriesOutput writer(*format, perRun, options.plan,
                                     [&file](std::string_view text) { file->write(text); });
        if (toFile && !file->direct())
            writer.setSpoolFolder(file->folder());

        runner.emplace(options.plan, options.jobs);
        runner->setKeepResults(false);
        runner->setPacedByReader(true);
        runner->setNotifier([&] {
            std::lock_guard lock(wakeMutex);
            woken = true;
            wake.notify_one();
        });
        if (prepare)
            prepare(*runner);
        const auto began = std::chrono::steady_clock::now();
        runner->start();
        auto lastDrawn = began - std::chrono::seconds(1);
        while (true) {
            const bool done = runner->done(); // before taking, so nothing finished is left
            for (const ulvamir::PointResult& point : runner->takeFinished()) {
                writer.add(point);
                if (outputOnTerminal)
                    file->flush();
            }
            if (done)
                break;
            if (const int signal = interrupted.load())
                return stop(kExitSignal + signal);
            const auto now = std::chrono::steady_clock::now();
            if (showProgress && now - lastDrawn >= std::chrono::milliseconds(200)) {
                drawProgress(runner->progress(),
                             std::chrono::duration<double>(now - began).count());
                lastDrawn = now;
            }
            std::unique_lock lock(wakeMutex);
            wake.wait_for(lock, std::chrono::milliseconds(20), [&] { return woken; });
            woken = false;
        }
        runner->wait();
        if (const auto failure = runner->failure()) {
            // What finished before the failure still reaches a stream, a pipe or a device,
            // as a whole document; a file is not replaced by a part of the series.
            if (file->direct()) {
                if (showProgress)
                    clearProgress();
                writer.finish();
                file->commit();
            }
            return fail(*failure);
        }
        if (const int signal = interrupted.load())
            return stop(kExitSignal + signal);
        if (runner->cancelled())
            return stop(kExitSignal + SIGINT);
        if (showProgress)
            drawWriting(runner->progress(), shownOutput);
        if (!toFile && showProgress)
            clearProgress();
        writer.finish();
        if (const int signal = interrupted.load())
            return stop(kExitSignal + signal);
        file->commit();
        if (showProgress && toFile)
            clearProgress();
        if (!file->notice().empty())
            std::cerr << "ulvamir-series: " << file->notice() << '\n';
    } catch (const ulvamir::FileWriteError& e) {
        return fail(e.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}
