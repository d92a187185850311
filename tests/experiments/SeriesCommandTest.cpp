// The ulvamir-series command as a user runs it: messages, exit statuses, files and signals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "FullEngine.h"
#include "ProtocolRegistry.h"
#include "ScratchFolderTest.h"

namespace ulvamir {
namespace {

namespace fs = std::filesystem;

// A scratch folder of its own for each test, removed afterwards.
class SeriesCommandTest : public ScratchFolderTest {
protected:
    // What one finished command left behind: its status and both captured streams, read back from
    // the scratch files after the child was reaped.
    struct Outcome {
        int status = -1; // exit status, or 128 + signal
        std::string out, err;
    };

    // Starts the command with stdout and stderr going to files in the scratch folder;
    // inChild runs in the child before the command starts (limits, for example).
    pid_t spawn(const std::vector<std::string>& args, const std::function<void()>& inChild = {},
                const std::string& command = ULVAMIR_SERIES) {
        // Both streams go to fixed names in the scratch folder, so each spawn overwrites what the
        // previous one left; files() leaves these two names out for that reason.
        const std::string outPath = (dir_ / "stdout").string();
        const std::string errPath = (dir_ / "stderr").string();
        // execv needs a null-terminated array of mutable char pointers; they point into program
        // and copies, locals built before fork, so the child has its own copy of them after fork.
        std::vector<char*> argv;
        std::string program = command;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Everything argv needs is built before fork, so the child only opens the two files, runs
        // inChild and calls execv.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // O_TRUNC matters because the names are reused: without it a short output would keep
            // the tail of an earlier, longer one.
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            // inChild runs after the redirection and before execv, so limits, environment or
            // identity it sets apply to the command itself; if execv fails the child ends with
            // 127, which finish reports as the status.
            if (inChild)
                inChild();
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // The parent gets the pid at once; finish must be called on it to reap the child and read
        // the captured streams.
        return pid;
    }

    // Waits for the command; kills it after a generous limit so that a hang fails the test
    // instead of blocking the suite.
    Outcome finish(pid_t pid) {
        Outcome o;
        int status = 0;
        // Sixty seconds bound every command in the suite; the tests that start endless series kill
        // them themselves well before this.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // WNOHANG returns 0 while the child runs, so the loop polls every 5 ms instead of
        // blocking, which is what lets the deadline be checked.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            // Past the deadline the child gets SIGKILL, which it cannot catch, and a blocking wait
            // reaps it so no zombie remains; the outcome then reads 128 + 9.
            if (std::chrono::steady_clock::now() > limit) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "the command did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Folding a signal into 128 + its number lets a test compare one value whether the command
        // exited with 128 + n after handling signal n or died of it.
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // The streams are read only after the child has been reaped, so they hold everything it
        // wrote.
        o.out = readFile(dir_ / "stdout");
        o.err = readFile(dir_ / "stderr");
        return o;
    }

    // The common case: the command under test, no setup in the child.
    Outcome run(const std::vector<std::string>& args) { return finish(spawn(args)); }

    // Waits until done() holds, looking every 2 ms; false when it did not within 30 s.
    static bool waitUntil(const std::function<bool()>& done) {
        // 30 s is under finish's 60 s, so a condition that never holds returns false before finish
        // would kill the command.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // done is checked before the deadline, so a condition already true returns true at once.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The files in the scratch folder other than the captured streams.
    std::vector<std::string> files() const {
        // Used to check that no temporary or stray file remains; the names come in the directory
        // iterator's order, which is unspecified, so callers expecting several names sort them.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "stdout" && name != "stderr")
                names.push_back(name);
        }
        return names;
    }
};

// The note ulvamir-series prints before a series with these values of p.
std::string lowBitsNote(const std::string& values) {
    // The expected text is compared whole, so a change to the note's wording must be made here
    // too; values is the comma-separated list of the noted p in the order the note gives them.
    return "ulvamir-series: note: p = " + values +
           ": p + 1 is a power of two, so the hits follow the generator's lowest bits and "
           "measurements can stray from theory more than chance allows (the classic protocols' "
           "at p = 15 by 5 to 20%; docs/theory.md, section 7)\n";
}

// One rejected command line and the exact first line of its message; the loop below appends the
// --help hint itself.
struct BadInput {
    std::vector<std::string> args;
    const char* message;
};

TEST_F(SeriesCommandTest, BadInputNamesTheOptionAndTheRule) {
    // The ids to choose from, as the registry lists them.
    const std::string unknownProtocol =
        "--protocol: \"go-back-2\" is not a protocol; choose from " + ProtocolRegistry::idList();
    // 237 x 41 x 22709 x 102929 x 812179 = 2^64 + 107 points, which 64 bits count as 107.
    std::string protocols237 = "blocking";
    // Repeating one valid id keeps every item legal so only the size rule can fire; the case
    // expects the full count 18446744073709551723 in the message, so a count that wrapped to 107
    // and slipped under the 1000000 limit would fail it.
    for (int i = 1; i < 237; ++i)
        protocols237 += ",blocking";
    // Each case breaks one rule; the default series has 10 points and 10 runs, as the --trace and
    // size messages show, so --runs 200000 alone gives 10 x 200000 = 2000000 runs.
    const std::vector<BadInput> cases = {
        {{"--k", "4"}, "--k: 4 is outside 5..50"},
        {{"--k", "51"}, "--k: 51 is outside 5..50"},
        {{"--k", "five"}, "--k: \"five\" is not a whole number"},
        {{"--N", "1.5"}, "--N: \"1.5\" is not a whole number"},
        {{"--N", "-1"}, "--N: -1 is outside 0..2147483647"},
        {{"--N", "2147483648"}, "--N: 2147483648 is outside 0..2147483647"},
        {{"--p", "-3"}, "--p: -3 is outside 0..2147483647"},
        {{"--h", "0"}, "--h: 0 is outside 1..10000000"},
        {{"--h", "10000001"}, "--h: 10000001 is outside 1..10000000"},
        {{"--runs", "0"}, "--runs: 0 is outside 1..1000000"},
        {{"--seed", "4294967296"}, "--seed: 4294967296 is outside 0..4294967295"},
        {{"--jobs", "0"}, "--jobs: 0 is outside 1..1024"},
        {{"--p", "99,,199"}, "--p: empty item in \"99,,199\""},
        {{"--p", "99,"}, "--p: empty item in \"99,\""},
        {{"--N", ""}, "--N: empty item in \"\""},
        {{"--N", "100:10"}, "--N: range 100:10 ends below its start"},
        {{"--N", "10:100:0"}, "--N: range 10:100:0 has step 0; the step must be positive"},
        {{"--N", "10:100:-5"}, "--N: range 10:100:-5 has step -5; the step must be positive"},
        {{"--N", "10:"}, "--N: \"10:\" is not a value or a range a:b or a:b:step"},
        {{"--N", "1:2:3:4"}, "--N: \"1:2:3:4\" is not a value or a range a:b or a:b:step"},
        {{"--N", "0:10000000"},
         "--N: the list gives more than 1000000 values; a series has at most 1000000 runs"},
        {{"--runs", "200000"},
         "--runs: the series would have 10 points x 200000 runs = 2000000 "
         "runs, more than the 1000000 allowed"},
        {{"--k", "5", "--k", "6"}, "--k: given more than once; give all values in one list"},
        {{"--k"}, "--k: a value is missing"},
        {{"--k", "--N", "5"}, "--k: a value is missing"},
        {{"--colour"}, "--colour: unknown option"},
        {{"--colour=red"}, "--colour: unknown option"},
        {{"-x"}, "-x: unknown option"},
        {{"results.csv"}, "results.csv: unexpected argument; ulvamir-series takes options only"},
        {{"--format", "xml"}, "--format: \"xml\" is not one of table, csv, json"},
        {{"--format", ""}, "--format: \"\" is not one of table, csv, json"},
        {{"--N", "1:10:1000000000000000000000"},
         "--N: range 1:10:1000000000000000000000 has step 1000000000000000000000; the step "
         "must be 1..2147483647"},
        {{"--N", "1:10:-1000000000000000000000"},
         "--N: range 1:10:-1000000000000000000000 has step -1000000000000000000000; the step "
         "must be positive"},
        {{"--h", "1:10:10000001"},
         "--h: range 1:10:10000001 has step 10000001; the step must "
         "be 1..10000000"},
        {{"--per-run=banana"}, "--per-run: takes no value, but \"banana\" was given"},
        {{"--per-run="}, "--per-run: takes no value, but \"\" was given"},
        {{"--", "--k", "5"}, "--k: unexpected argument; ulvamir-series takes options only"},
        {{"--N", "10", "--", "out.csv"},
         "out.csv: unexpected argument; ulvamir-series takes options only"},
        {{"--protocol", "go-back-2"}, unknownProtocol.c_str()},
        {{"--protocol", "blocking,"}, "--protocol: empty item in \"blocking,\""},
        {{"--protocol", "stop-and-wait", "--p", "8"},
         "--p: with stop-and-wait at k = 5, p = 8 a block gets through with a chance of 2.9e-10, "
         "below the 0.0001 a run needs to end"},
        {{"--protocol", "blocking,selective-repeat", "--k", "5,50", "--p", "99,30"},
         "--p: with selective-repeat at k = 50, p = 30 a block gets through with a chance of "
         "7.4e-08, below the 0.0001 a run needs to end"},
        {{"--protocol", "stop-and-wait", "--k", "50", "--p", "99", "--h", "10000000", "--N",
          "2147483647", "--runs", "1"},
         "--N: with stop-and-wait at k = 50, p = 99, h = 10000000, N = 2147483647 a run would "
         "take about 2.1e+18 steps, more than the 1e+18 allowed"},
        {{"--protocol", protocols237, "--k", "5:45", "--h", "1:22709", "--N", "0:102928", "--p",
          "0:812178", "--runs", "1"},
         "--p: the series would have 18446744073709551723 points x 1 run = "
         "18446744073709551723 runs, more than the 1000000 allowed"},
        {{"--format", "csv", "--format", "json"}, "--format: given more than once"},
        {{"--output", "a.csv", "--output=b.csv"}, "--output: given more than once"},
        {{"--per-run", "--per-run"}, "--per-run: given more than once"},
        {{"--runs", "2", "--runs=3"}, "--runs: given more than once"},
        {{"--p=", "--runs", "2"}, "--p: a value is missing"},
        {{"--format="}, "--format: a value is missing"},
        {{"--output="}, "--output: a value is missing"},
        {{"--output", ""}, "--output: the file name is empty"},
        {{"--losses", "3:0"},
         "--losses: «3:0»: attempts are counted from 1 (1 is the first sending)"},
        {{"--losses", "3:1, x"},
         "--losses: «x»: not a loss item; write BLOCK:ATTEMPT, for example 3:1 (A or B in front "
         "names the direction)"},
        {{"--losses", "3:1, B9:1", "--N", "100,8"},
         "--losses: «B9:1»: block 9 is beyond the run's blocks 0..7"},
        {{"--losses", "3:1, B5:1, B7:2", "--protocol", "stop-and-wait,go-back-n"},
         "--losses: «B5:1»: names the direction B→A, which only the blocking protocol sends; "
         "choose it with --protocol or drop the item"},
        {{"--losses", "1:1", "--losses", "2:1"}, "--losses: given more than once"},
        {{"--trace"},
         "--trace: traces one point, and the series has 10 points; give one value each to "
         "--protocol, --k, --p, --h and --N"},
        {{"--trace", "--p", "99", "--N", "10,20"},
         "--trace: traces one point, and the series has 2 points; give one value each to "
         "--protocol, --k, --p, --h and --N"},
        {{"--trace", "--p", "99", "--runs", "2"},
         "--trace: traces one run, and --runs gives 2; give --runs 1 or leave it out"},
        {{"--trace", "--p", "99", "--format", "table"},
         "--format: a trace is written as csv or json, not as a table"},
        {{"--trace", "--p", "99", "--per-run"},
         "--per-run: a trace lists one run's events; --per-run does not go with --trace"},
        {{"--trace", "--trace", "--p", "99"}, "--trace: given more than once"},
        // A series too large is told under the option given that makes it largest.
        {{"--p", "1:1000", "--h", "1:1000000"},
         "--h: the series would have 1000000000 points x 10 runs = 10000000000 runs, more than "
         "the 1000000 allowed"},
        {{"--p", "1:1000", "--runs", "2000"},
         "--runs: the series would have 1000 points x 2000 runs = 2000000 runs, more than "
         "the 1000000 allowed"},
        {{"--p", "1:2000", "--runs", "1000"},
         "--p: the series would have 2000 points x 1000 runs = 2000000 runs, more than "
         "the 1000000 allowed"},
    };
    // Every rejection must give status 2, write nothing to standard output and end with the --help
    // hint; the message is compared byte for byte.
    for (const BadInput& c : cases) {
        const Outcome o = run(c.args);
        // The label is only the first argument, so several --N cases share it; the differing
        // messages in the EXPECT_EQ output tell them apart.
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, std::string(c.message) + "\nRun with --help for more information.\n");
        EXPECT_EQ(o.out, "");
    }
}

TEST_F(SeriesCommandTest, TheEndOfOptionsMarkerIsNoOption) {
    // A trailing -- with nothing after it must be accepted and change nothing.
    const Outcome marked = run({"--N", "10", "--p", "99", "--runs", "1", "--"});
    EXPECT_EQ(marked.status, 0) << marked.err;
    // The equality holds because both runs use the same default seed and the output is
    // deterministic.
    EXPECT_EQ(marked.out, run({"--N", "10", "--p", "99", "--runs", "1"}).out);
}

TEST_F(SeriesCommandTest, VersionAndHelp) {
    // ULVAMIR_VERSION is a macro fixed when the test is compiled; the command must print exactly
    // its name, a space, that version and a newline.
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("ulvamir-series ") + ULVAMIR_VERSION + "\n");
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Help is checked only for the presence of each option's name, not its wording; --trace and
    // --losses are not in this list.
    for (const char* option :
         {"--protocol", "--k", "--N", "--p", "--h", "--runs", "--seed", "--jobs", "--format",
          "--per-run", "--output", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(SeriesCommandTest, OneRunReplaysTheEngineRunOfThatSeed) {
    struct Case {
        std::int32_t N, k, p, h;
        std::uint32_t seed;
    };
    // The cases reach the edges of --seed (0 and 4294967295) and of k (5 and 50) from the ranges
    // the bad-input test enforces.
    for (const Case c : {Case{5000, 5, 99, 3, 1}, Case{20000, 50, 999, 7, 4294967295u},
                         Case{3000, 17, 199, 1, 0}}) {
        const Outcome o =
            run({"--runs", "1", "--seed", std::to_string(c.seed), "--N", std::to_string(c.N), "--k",
                 std::to_string(c.k), "--p", std::to_string(c.p), "--h", std::to_string(c.h),
                 "--per-run", "--format", "csv"});
        ASSERT_EQ(o.status, 0) << o.err;
        // fullEngineRun gives the counts for the same parameters and seed outside the series
        // command; with --runs 1 the csv row must hold exactly those counts, so the series' only
        // run is seeded with --seed as given.
        const RunCounts engine =
            test::fullEngineRun(RunParameters::validate(c.N, c.k, c.p, c.h), c.seed);
        // The per-run csv columns are k,p,h,N,seed,Nres,Nsent,steps,protocol; blocking is the
        // protocol because it is the default when --protocol is absent.
        const std::string expected =
            "k,p,h,N,seed,Nres,Nsent,steps,protocol\n" + std::to_string(c.k) + "," +
            std::to_string(c.p) + "," + std::to_string(c.h) + "," + std::to_string(c.N) + "," +
            std::to_string(c.seed) + "," + std::to_string(engine.Nres) + "," +
            std::to_string(engine.Nsent) + "," + std::to_string(engine.steps) + ",blocking\n";
        EXPECT_EQ(o.out, expected);
    }
}

// --trace lists one run's events: go-back-N, h = 3, N = 8, block 2's first sending hit, as
// the protocol's rules give it (tests/experiments/LossScenarioTest.cpp derives it step by
// step). The answers come in h + 1 steps after their block; thrown-away blocks get none.
TEST_F(SeriesCommandTest, ATraceListsTheEventsOfOneRun) {
    // --losses 2:1 decides the hits instead of the generator, so p only needs to be valid and the
    // expected trace does not depend on a seed.
    const Outcome o = run({"--trace", "--protocol", "go-back-n", "--p", "99", "--h", "3", "--N",
                           "8", "--losses", "2:1"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The answer column is what reaches the sender at that step for the block sent h + 1 = 4 steps
    // earlier: ack 0 at step 5 for step 1, nak 2 at step 7 for the hit at step 3, after which
    // blocks 2..5 go again as attempt 2; the discards at steps 4 to 6 get no answer, so steps 8 to
    // 10 show none, and acks 2 and 3 at steps 11 and 12 answer steps 7 and 8.
    EXPECT_EQ(o.out, "step,protocol,direction,block,attempt,hit,action,answer\n"
                     "1,go-back-n,AB,0,1,0,accept,\n"
                     "2,go-back-n,AB,1,1,0,accept,\n"
                     "3,go-back-n,AB,2,1,1,discard,\n"
                     "4,go-back-n,AB,3,1,0,discard,\n"
                     "5,go-back-n,AB,4,1,0,discard,ack 0\n"
                     "6,go-back-n,AB,5,1,0,discard,ack 1\n"
                     "7,go-back-n,AB,2,2,0,accept,nak 2\n"
                     "8,go-back-n,AB,3,2,0,accept,\n"
                     "9,go-back-n,AB,4,2,0,accept,\n"
                     "10,go-back-n,AB,5,2,0,accept,\n"
                     "11,go-back-n,AB,6,1,0,accept,ack 2\n"
                     "12,go-back-n,AB,7,1,0,accept,ack 3\n");
    // A successful trace writes nothing to standard error, not even the low-bits note, since 99 +
    // 1 is not a power of two.
    EXPECT_EQ(o.err, "");
}

// A traced run of a seed ends with the counts the series gives for that seed, for every
// protocol, in json as in csv (the same events), written whole to a file with --output.
TEST_F(SeriesCommandTest, ATraceEndsWithTheSeriesCountsOfItsSeed) {
    for (const Protocol* protocol : ProtocolRegistry::all()) {
        SCOPED_TRACE(protocol->id);
        // One point with a fixed seed; the same options feed a one-run series and two traces, so
        // all three describe the same run.
        const std::vector<std::string> point = {"--protocol", std::string(protocol->id),
                                                "--p",        "199",
                                                "--h",        "4",
                                                "--N",        "300",
                                                "--seed",     "77"};
        std::vector<std::string> series = point;
        series.insert(series.end(), {"--runs", "1", "--per-run", "--format", "csv"});
        const Outcome counts = run(series);
        ASSERT_EQ(counts.status, 0) << counts.err;
        // k,p,h,N,seed,Nres,Nsent,steps,protocol
        std::vector<std::string> cells;
        // Skips the header line; cells then follow k,p,h,N,seed,Nres,Nsent,steps,protocol, so
        // indices 5 to 7 are Nres, Nsent and steps.
        std::stringstream row(counts.out.substr(counts.out.find('\n') + 1));
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        // Eight cells are needed to reach steps at index 7; the protocol cell is not checked.
        ASSERT_GE(cells.size(), 8u);

        std::vector<std::string> json = point;
        // --output sends the json trace to a file so it can be parsed whole.
        json.insert(json.end(),
                    {"--trace", "--format", "json", "--output", (dir_ / "trace.json").string()});
        const Outcome traced = run(json);
        ASSERT_EQ(traced.status, 0) << traced.err;
        const auto doc = nlohmann::json::parse(readFile(dir_ / "trace.json"));
        EXPECT_EQ(doc["seed"], 77);
        // The retransmission count sits under the protocol's own repeatsName in the json, so the
        // key differs between protocols while the csv column stays Nres.
        EXPECT_EQ(doc["counts"][std::string(protocol->repeatsName)].get<std::int64_t>(),
                  std::stoll(cells[5]));
        EXPECT_EQ(doc["counts"]["Nsent"].get<std::int64_t>(), std::stoll(cells[6]));
        EXPECT_EQ(doc["counts"]["steps"].get<std::int64_t>(), std::stoll(cells[7]));

        std::vector<std::string> csv = point;
        csv.push_back("--trace");
        const Outcome rows = run(csv);
        ASSERT_EQ(rows.status, 0) << rows.err;
        // The csv trace has one header line and one line per event, so its line count is the
        // json's event count plus one; this ties the two formats to the same events without
        // comparing fields.
        EXPECT_EQ(static_cast<std::size_t>(std::count(rows.out.begin(), rows.out.end(), '\n')),
                  doc["events"].size() + 1);
        // Only the json file may be present: the csv trace went to standard output and no
        // temporary file remains.
        EXPECT_EQ(files(), std::vector<std::string>{"trace.json"});
        // Removed so the next protocol's files() check starts from an empty folder and --output
        // creates the file afresh.
        fs::remove(dir_ / "trace.json");
    }
}

// Under --losses every run of a point gives the same counts (no draw is made), the json
// names the scenario, and the theory beside the counts is the generator channel's.
TEST_F(SeriesCommandTest, AScenarioTakesThePlaceOfTheGenerator) {
    const Outcome o =
        run({"--protocol", "stop-and-wait", "--p", "99", "--h", "3", "--N", "100", "--runs", "3",
             "--losses", "3:1, 7:1, 7:2", "--format", "json", "--per-run"});
    ASSERT_EQ(o.status, 0) << o.err;
    const auto doc = nlohmann::json::parse(o.out);
    EXPECT_EQ(doc["series"]["losses"], "3:1, 7:1, 7:2");
    const auto& point = doc["points"][0];
    // --per-run lists every run so their sameness can be checked one by one.
    ASSERT_EQ(point["per_run"].size(), 3u);
    for (const auto& r : point["per_run"]) {
        EXPECT_EQ(r["retransmissions"], 3); // 3:1, 7:1 and 7:2
        EXPECT_EQ(r["steps"], 4 * 103 - 3); // (h + 1) T - h, T = 103 transmissions
    }
    // The same point without --losses: its theory values must be identical, so the scenario
    // changes the measurements but not the theory columns.
    const Outcome generator = run({"--protocol", "stop-and-wait", "--p", "99", "--h", "3", "--N",
                                   "100", "--runs", "3", "--format", "json"});
    ASSERT_EQ(generator.status, 0) << generator.err;
    const auto theirs = nlohmann::json::parse(generator.out);
    // The series block names losses only when a scenario is given.
    EXPECT_FALSE(theirs["series"].contains("losses"));
    for (const char* theory : {"Nres_theory", "steps_theory", "throughput_theory"})
        EXPECT_EQ(point[theory], theirs["points"][0][theory]) << theory;
    // A zero standard deviation over the three runs confirms at the summary level what the per-run
    // loop checked.
    EXPECT_EQ(point["Nres_sd"], 0.0);
}

TEST_F(SeriesCommandTest, OutputFileHoldsWhatStandardOutputShows) {
    for (const char* format : {"table", "csv", "json"}) {
        const std::vector<std::string> args = {"--N",    "500,1000", "--p",      "99,999",
                                               "--runs", "5",        "--format", format};
        // The printed output is the reference; the file written with --output must equal it byte
        // for byte in every format.
        const Outcome printed = run(args);
        ASSERT_EQ(printed.status, 0) << printed.err;
        std::vector<std::string> toFile = args;
        toFile.push_back("--output");
        toFile.push_back((dir_ / "series.out").string());
        // Removing the previous format's file makes each pass create the output anew rather than
        // replace one.
        fs::remove(dir_ / "series.out");
        const Outcome written = run(toFile);
        ASSERT_EQ(written.status, 0) << written.err;
        // With --output nothing goes to standard output.
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(readFile(dir_ / "series.out"), printed.out) << format;
        // Only the output file is left, so no temporary file remains beside it.
        EXPECT_EQ(files(), std::vector<std::string>{"series.out"});
    }
}

TEST_F(SeriesCommandTest, AnOutputThatCannotBeWrittenIsNamed) {
    // A path inside a folder that does not exist gives status 1 with the system's error text after
    // the path.
    const std::string missing = (dir_ / "no-such-folder" / "out.csv").string();
    const Outcome o = run({"--N", "10", "--output", missing});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "ulvamir-series: cannot write " + missing + ": No such file or directory\n");
    // The scratch folder itself as output must be refused as a directory rather than written into.
    const Outcome folder = run({"--N", "10", "--output", dir_.string()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "ulvamir-series: cannot write " + dir_.string() + ": Is a directory\n");

    // A name ending in '/' is a folder's: a file there is not one.
    std::ofstream(dir_ / "x.csv") << "old\n";
    // With a trailing slash, an existing file gives the "Not a directory" text and a new or
    // existing folder name gives "Is a directory"; nothing may be created under either name.
    const struct {
        std::string path, reason;
    } slashed[] = {{(dir_ / "x.csv").string() + "/", "Not a directory"},
                   {(dir_ / "new").string() + "/", "Is a directory"},
                   {dir_.string() + "/", "Is a directory"}};
    for (const auto& c : slashed) {
        const Outcome o = run({"--N", "10", "--output", c.path});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "ulvamir-series: cannot write " + c.path + ": " + c.reason + "\n");
    }
    // The refused x.csv/ must leave x.csv's contents untouched.
    EXPECT_EQ(readFile(dir_ / "x.csv"), "old\n");

    // Control characters and bytes that are not UTF-8 are shown escaped, never sent raw to
    // the terminal.
    const Outcome strange =
        run({"--N", "10", "--output", (dir_ / "no such\x1b[31m\nfolder\xff" / "a.csv").string()});
    // The expected message shows the escaping: escape as \e, newline as \n and the byte 0xFF as
    // \xFF, while printable text and '/' stay as they are.
    EXPECT_EQ(strange.status, 1);
    EXPECT_EQ(strange.err, "ulvamir-series: cannot write " + dir_.string() +
                               "/no such\\e[31m\\nfolder\\xFF/a.csv: No such file or directory\n");
}

TEST_F(SeriesCommandTest, EverySignalThatEndsTheCommandLeavesNoTemporaryFile) {
    const fs::path target = dir_ / "series.csv";
    // Signals asking the command to end give 128 + their number after the cleanup; a fault's
    // signal (here sent from outside) ends it by the signal itself, also after the cleanup.
    const int ending[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,  SIGUSR2,
                          SIGALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGRTMIN, SIGRTMAX};
    // These are sent with kill, so no real fault happens; the command must still remove its
    // temporary file before dying of the signal.
    const int faults[] = {SIGSEGV, SIGABRT, SIGBUS};
    std::vector<int> signals(std::begin(ending), std::end(ending));
    signals.insert(signals.end(), std::begin(faults), std::end(faults));
    // Each signal is tried with an existing output, which must keep its old contents, and with
    // none, where no file may be left at all.
    for (const int signal : signals) {
        for (const bool existing : {true, false}) {
            SCOPED_TRACE("signal " + std::to_string(signal) + (existing ? ", old file" : ""));
            // The old file, when present, counts in files(), so the wait below looks for one more
            // name than this: the command's temporary file, which shows the signal arrives while
            // it exists.
            if (existing)
                std::ofstream(target) << "old contents\n";
            else
                fs::remove(target);
            // A series far too long to end by itself: 2e9 blocks of 110 draws per run.
            const pid_t pid = spawn({"--N", "2000000000", "--k", "50", "--p", "32774", "--runs",
                                     "4", "--format", "csv", "--output", target.string()});
            // The handlers are in place before the temporary file is made.
            ASSERT_TRUE(waitUntil([&] { return files().size() == (existing ? 2u : 1u); }));
            ::kill(pid, signal);
            // finish reaps the command; after the signal it must end by itself, well within
            // finish's 60 s limit.
            const Outcome o = finish(pid);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
            // A sanitizer reports a fault's signal and exits in its own way.
            if (std::find(std::begin(faults), std::end(faults), signal) == std::end(faults))
#endif
            {
                EXPECT_EQ(o.status, 128 + signal);
            }
            // Output goes to the file, so standard output stays empty whatever the signal.
            EXPECT_EQ(o.out, "");
            // Afterwards only the unchanged target may remain, or nothing when it did not exist:
            // the temporary file is gone in both cases.
            if (existing) {
                EXPECT_EQ(readFile(target), "old contents\n");
                EXPECT_EQ(files(), std::vector<std::string>{"series.csv"});
            } else {
                EXPECT_TRUE(files().empty());
            }
        }
    }
}

TEST_F(SeriesCommandTest, OutputPathsAreTreatedAsACarefulToolTreatsThem) {
    const std::vector<std::string> series = {"--N",    "500", "--p",      "99,999",
                                             "--runs", "3",   "--format", "csv"};
    // The printed output is the reference every path below must receive.
    const Outcome printed = run(series);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const auto withOutput = [&](const fs::path& path) {
        std::vector<std::string> args = series;
        args.push_back("--output");
        args.push_back(path.string());
        return args;
    };

    // A link: its target gets the result, the link stays a link.
    fs::create_directory(dir_ / "data");
    std::ofstream(dir_ / "data" / "real.csv") << "old\n";
    // A relative link target resolves against the link's folder, so link.csv points at
    // data/real.csv inside the scratch folder.
    fs::create_symlink("data/real.csv", dir_ / "link.csv");
    Outcome o = run(withOutput(dir_ / "link.csv"));
    EXPECT_EQ(o.status, 0) << o.err;
    // Renaming a new file over link.csv would replace the link itself with a plain file, so it
    // must still be a link and the target must hold the result.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
    EXPECT_EQ(readFile(dir_ / "data" / "real.csv"), printed.out);

    // The longest name the folder allows.
    const long limit = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
    const fs::path longName = dir_ / std::string(static_cast<std::size_t>(limit), 'n');
    o = run(withOutput(longName));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(readFile(longName), printed.out);
    fs::remove(longName);

    // A FIFO: written into while the command runs, and still a FIFO afterwards. Its reading
    // end is open before the command starts, so neither side waits for the other.
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets this open return without a writer and keeps the reads below from blocking on
    // an empty pipe; O_CLOEXEC keeps the reading end out of the command.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const pid_t pid = spawn(withOutput(fifo));
    std::string received;
    char buffer[4096];
    int status = 0;
    // The end is checked before reading on each pass, so whatever was written just before the
    // command exited is still drained on the last pass.
    for (bool ended = false; !ended;) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        for (ssize_t size; (size = ::read(reader, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<std::size_t>(size));
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(reader);
    // The FIFO's contents must match the reference and the command must exit with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(received, printed.out);
    // symlink_status looks at the name itself, so this checks the FIFO was not replaced by a
    // regular file.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

    // A character device of our own (the null device's numbers): written, never replaced.
    const fs::path node = dir_ / "null";
    // Making a device node usually needs privilege; where mknod fails this part is skipped.
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        o = run(withOutput(node));
        EXPECT_EQ(o.status, 0) << o.err;
        // It must stay a character device: a new file renamed into place would have turned it into
        // a regular file.
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(node)));
    }

    // No temporary file from any of these writes may remain; the long name was removed above.
    std::vector<std::string> names = files();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"data", "link.csv", "pipe"};
    // The device node is expected only when it could be made.
    if (fs::exists(node))
        expected.push_back("null");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(SeriesCommandTest, AFileSizeLimitEndsWithStatusOneAndNoTemporaryFile) {
    // About 43 kB of csv against a limit of 10 kB: the write fails ("File too large")
    // instead of SIGXFSZ killing the command.
    const fs::path target = dir_ / "big.csv";
    // The old contents must survive a write that fails partway.
    std::ofstream(target) << "old contents\n";
    const Outcome o = finish(spawn({"--p", "0:999", "--runs", "1", "--N", "10", "--format", "csv",
                                    "--output", target.string()},
                                   [] {
                                       // Soft and hard limits are both 10000 bytes, so the command
                                       // cannot raise the soft one back.
                                       struct rlimit limit {};
                                       limit.rlim_cur = limit.rlim_max = 10000;
                                       ::setrlimit(RLIMIT_FSIZE, &limit);
                                   }));
    EXPECT_EQ(o.status, 1);
    // p = 0:999 holds 15, 31, 63, 127, 255 and 511, whose p + 1 is a power of two, so the note
    // comes before the error; 1023 is beyond the range.
    EXPECT_EQ(o.err, lowBitsNote("15, 31, 63, 127, 255, 511") + "ulvamir-series: cannot write " +
                         target.string() + ": File too large\n");
    // The failed write leaves the target as it was and no temporary file beside it.
    EXPECT_EQ(readFile(target), "old contents\n");
    EXPECT_EQ(files(), std::vector<std::string>{"big.csv"});
}

// Points whose p + 1 is a power of two 2^4..2^10 are named in a note on standard error, each
// once, in list order; the output itself is that of any series.
TEST_F(SeriesCommandTest, PointsWhoseHitsFollowTheLowBitsAreNoted) {
    struct Case {
        const char* p;
        const char* noted; // nullptr: no note
    };
    // 14, 16, 2047 and 32767 show the note's range: only p + 1 from 2^4 to 2^10 counts, so 2047
    // and 32767 are not noted; a repeated value is noted once, at its first place, hence 1023, 31,
    // 15.
    const Case cases[] = {
        {"99,199", nullptr},
        {"14,16,2047,32767", nullptr},
        {"15", "15"},
        {"1023,14,31,15,31", "1023, 31, 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        const Outcome o = run({"--protocol", "blocking,stop-and-wait", "--p", c.p, "--N", "20",
                               "--runs", "2", "--format", "csv"});
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, c.noted ? lowBitsNote(c.noted) : "");
        // Two protocols per p value plus one header: with commas + 1 values that is 1 + 2 * commas
        // + 2 lines; for "99,199", 1 + 2 + 2 = 5.
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'),
                  1 + 2 * std::count(c.p, c.p + std::strlen(c.p), ',') + 2);
    }
}

TEST_F(SeriesCommandTest, AFailingWorkerEndsTheSeriesWithStatusOne) {
    // A file is left as it was; standard output gets the points finished before the failure,
    // as a whole document, then the message. Running out of memory names the point.
    const fs::path target = dir_ / "series.csv";
    std::ofstream(target) << "old contents\n";
    // The beginning of the csv header, enough to show a whole document starts the output.
    const std::string header = "k,p,h,N,runs,seed,Nres_mean,Nres_sd,Nres_ci95,steps_mean,";
    for (const bool memory : {false, true})
        for (const bool toFile : {true, false}) {
            SCOPED_TRACE(std::string(toFile ? "to a file" : "to standard output") +
                         (memory ? ", out of memory" : ""));
            std::vector<std::string> args = {"--p", "99,199,499,999", "--runs", "3", "--jobs",
                                             "1",   "--format",       "csv"};
            if (toFile) {
                args.push_back("--output");
                args.push_back(target.string());
            }
            // The command at ULVAMIR_SERIES_FAILING fails when ULVAMIR_TEST_FAILURE is set in its
            // environment, even to an empty value; memory asks for the out-of-memory kind.
            const Outcome o = finish(spawn(
                args, [memory] { ::setenv("ULVAMIR_TEST_FAILURE", memory ? "memory" : "", 1); },
                ULVAMIR_SERIES_FAILING));
            EXPECT_EQ(o.status, 1);
            // With --jobs 1 the points run in list order, so both kinds of failure come at the
            // third point, p = 499, after p = 99 and 199 have finished.
            EXPECT_EQ(o.err, memory ? "ulvamir-series: the series failed: out of memory at the "
                                      "point k = 5, p = 499, h = 3, N = 3000 (blocking)\n"
                                    : "ulvamir-series: the series failed: injected failure at "
                                      "point 2\n");
            EXPECT_EQ(readFile(target), "old contents\n");
            EXPECT_EQ(files(), std::vector<std::string>{"series.csv"});
            // With a file target nothing reaches standard output and the file keeps its old
            // contents, so a failed series does not replace an existing file.
            if (toFile) {
                EXPECT_EQ(o.out, "");
                continue;
            }
            // To standard output, the finished points come as a csv document with the header
            // first, and no row of p = 499 follows.
            EXPECT_EQ(o.out.rfind(header, 0), 0u) << o.out;
            // The rows also carry the defaults k = 5, h = 3, N = 3000 and seed 1, with runs 3 as
            // given.
            EXPECT_NE(o.out.find("\n5,99,3,3000,3,1,"), std::string::npos) << o.out;
            EXPECT_NE(o.out.find("\n5,199,3,3000,3,1,"), std::string::npos) << o.out;
            EXPECT_EQ(o.out.find("\n5,499,"), std::string::npos) << o.out;
        }
}

TEST_F(SeriesCommandTest, RunningOutOfMemoryEndsWithStatusOneAndNoTemporaryFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer needs more address space than the limit leaves";
#endif
    // A point of a million runs keeps a count of each; with the address space limited the
    // command cannot hold them and must say so.
    const fs::path target = dir_ / "series.csv";
    std::ofstream(target) << "old contents\n";
    // N = 0 makes every run trivial, so the memory use comes from keeping a million per-run
    // counts, not from simulating.
    const Outcome o = finish(spawn({"--N", "0", "--p", "99", "--runs", "1000000", "--format", "csv",
                                    "--output", target.string()},
                                   [] {
                                       struct rlimit limit {};
                                       // 24 << 20 is 24 MiB of address space, limited in the child
                                       // only.
                                       limit.rlim_cur = limit.rlim_max = 24 << 20;
                                       ::setrlimit(RLIMIT_AS, &limit);
                                   }));
    EXPECT_EQ(o.status, 1);
    // Unlike the failure at a point above, this message names no point.
    EXPECT_EQ(o.err, "ulvamir-series: out of memory\n");
    EXPECT_EQ(readFile(target), "old contents\n");
    EXPECT_EQ(files(), std::vector<std::string>{"series.csv"});
}

TEST_F(SeriesCommandTest, AnotherProcesssDescriptorIsWrittenThroughItsLink) {
    // A file that has lost its name, and a pipe: open here, written by the command as
    // /proc/PID/fd/N, as the shell's ">" would; no file named after the link's target appears.
    const std::vector<std::string> series = {"--N",    "500", "--p",      "99,999",
                                             "--runs", "3",   "--format", "csv"};
    const Outcome printed = run(series);
    ASSERT_EQ(printed.status, 0) << printed.err;
    // A /proc/PID/fd/N path of this test process, opened by the command, reaches the test's own
    // open file or pipe, as a shell redirection would.
    const auto through = [&](int fd) {
        std::vector<std::string> args = series;
        args.push_back("--output");
        args.push_back("/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd));
        return run(args);
    };

    const fs::path gone = dir_ / "gone.csv";
    // O_CLOEXEC keeps the descriptor out of the child, so the command can reach the file only
    // through the /proc link.
    const int file = ::open(gone.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "old contents, longer than nothing\n", 34), 34);
    // After unlink the file has no name; writing a new file and renaming it into place would
    // create a name in the folder instead of reaching this file, which the final files() check
    // rules out.
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    Outcome o = through(file);
    EXPECT_EQ(o.status, 0) << o.err;
    // Reading up to 100 bytes more than expected shows whether anything of the 34 old bytes
    // remains past the new output.
    std::string written(printed.out.size() + 100, '\0');
    const ssize_t size = ::pread(file, written.data(), written.size(), 0);
    ::close(file);
    written.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    EXPECT_EQ(written, printed.out);

    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    // The test's write end is closed only after the command ends, so the reads below see end of
    // file; this relies on the whole output fitting in the pipe's buffer, since nothing reads it
    // earlier.
    o = through(pipe[1]);
    ::close(pipe[1]);
    EXPECT_EQ(o.status, 0) << o.err;
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    EXPECT_EQ(received, printed.out);
    EXPECT_TRUE(files().empty());
}

TEST_F(SeriesCommandTest, AReplacedFileKeepsItsOwnerOrTheCommandSaysSo) {
    // Changing a file's owner to another user, and switching users in the child, both need the
    // superuser.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the superuser";
    const fs::path target = dir_ / "series.csv";
    const std::vector<std::string> args = {"--N", "10",       "--p", "99",       "--runs",
                                           "1",   "--format", "csv", "--output", target.string()};
    std::ofstream(target) << "old contents\n";
    // The old file belongs to 1000:1000 with mode 0664; a rewrite by the superuser must keep
    // owner, group and mode, with no message.
    ASSERT_EQ(::chown(target.c_str(), 1000, 1000), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
    Outcome o = run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1000u);
    EXPECT_EQ(info.st_gid, 1000u);
    EXPECT_EQ(info.st_mode & 07777, 0664u);

    // Another user, allowed to write into the folder, cannot give the new file away: the
    // file is written all the same and the change of owner is told.
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    // setgid comes first because after setuid the process can no longer change its group; status
    // 126 marks a failed switch, apart from execv's 127.
    o = finish(spawn(args, [] {
        if (::setgid(2000) != 0 || ::setuid(2000) != 0)
            ::_exit(126);
    }));
    EXPECT_EQ(o.status, 0) << o.err;
    // The file is still written (status 0), and the message names the old and new owners with the
    // system's reason.
    EXPECT_EQ(o.err, "ulvamir-series: " + target.string() +
                         ": the owner 1000:1000 could not be kept (Operation not permitted); the "
                         "new file belongs to 2000:2000\n");
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 2000u);
    // rfind at position 0 checks that the file starts with the csv header.
    EXPECT_EQ(readFile(target).rfind("k,p,h,N,", 0), 0u);
}

TEST_F(SeriesCommandTest, ALargeTableNeedsNoTemporaryFolder) {
    // More than a mebibyte of table: its rows wait on the disk, in $TMPDIR when that takes
    // them, else beside the output, else in /tmp.
    const std::vector<std::string> series = {"--p", "0:19999", "--N", "1", "--runs", "1"};
    const Outcome printed = run(series);
    ASSERT_EQ(printed.status, 0) << printed.err;
    ASSERT_GT(printed.out.size(), std::size_t(1) << 20);
    // A regular file as TMPDIR can no more hold a temporary file than a missing folder can; both
    // must fall back.
    std::ofstream(dir_ / "a file") << "not a folder\n";
    const fs::path target = dir_ / "table.txt";
    for (const fs::path& folder : {dir_ / "missing", dir_ / "a file"}) {
        SCOPED_TRACE(folder.string());
        for (const bool toFile : {true, false}) {
            std::vector<std::string> args = series;
            if (toFile) {
                args.push_back("--output");
                args.push_back(target.string());
            }
            const Outcome o =
                finish(spawn(args, [&folder] { ::setenv("TMPDIR", folder.c_str(), 1); }));
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_EQ(toFile ? readFile(target) : o.out, printed.out);
        }
    }
}

TEST_F(SeriesCommandTest, RowsReachATerminalAsTheyAreWritten) {
    // The first point takes no time, the second far too long: its row must be on the terminal
    // while the command is still at the second.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    for (const char* format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        // N = 10 ends at once, while N = 2000000000 at k = 50 does not end within the test, so the
        // first point's row can be seen only if it is passed on before the second point ends.
        const pid_t pid = spawn({"--N", "10,2000000000", "--k", "50", "--p", "32774", "--runs", "2",
                                 "--jobs", "1", "--format", format},
                                [&terminal] {
                                    // Only standard output is the terminal; standard error still
                                    // goes to the scratch file set up in spawn.
                                    const int fd = ::open(terminal.c_str(), O_RDWR);
                                    ::dup2(fd, STDOUT_FILENO);
                                });
        // csv: the row of the first point; json: the first point up to its last member.
        const std::string row = format == std::string("csv") ? "50,32774,3,10," : "\"protocol\"";
        std::string shown;
        bool running = true;
        // Each check drains what the master has without blocking, then looks for the row; it stops
        // early if the command has ended.
        const bool arrived = waitUntil([&] {
            char buffer[4096];
            pollfd ready{master, POLLIN, 0};
            // poll with a zero timeout returns at once, so a check never waits for more output.
            while (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
                const ssize_t got = ::read(master, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                shown.append(buffer, static_cast<std::size_t>(got));
            }
            if (shown.find(row) != std::string::npos)
                return true;
            // running records whether the command was still alive at the last check without the
            // row; a command that ended first leaves it false and fails the expectation.
            running = ::waitpid(pid, nullptr, WNOHANG) == 0;
            return !running;
        });
        // Both the row and a live command are required; the command is then killed either way,
        // since it would otherwise run through the whole series.
        EXPECT_TRUE(arrived && running) << "the row did not come while the command ran: " << shown;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(master);
}

} // namespace
} // namespace ulvamir
