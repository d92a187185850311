// The command line of ulvamir-protocols: the lanes' setup, the steps to show and the export.
#pragma once

#include <cstdint>
#include <string>

#include "LaneSetup.h"
#include "ProgramCommandLine.h"

// --protocol LIST (up to four lanes), --k, --N, --h, --p, --seed, --window (each one whole
// number), --losses LIST or --losses-file FILE (a scenario instead of the channel's draws),
// --steps A:B, --export-chart FILE (.png, .svg or .pdf), --lang and --quit. Everything is checked
// here, before anything runs; a refusal names the option.
class ProtocolsCommandLine : public ProgramCommandLine {
public:
    // The steps a chart exported without --steps shows: 1 up to this.
    static constexpr std::int64_t kDefaultLastStep = 24;

    // Parses the arguments (argv[0] is the program). Returns true when the program should go
    // on; false when it should exit with status() after printing output() on standard output
    // and error() on standard error (help, version, or a refused option).
    bool parse(int argc, const char* const* argv);

    const LaneSetup& setup() const { return setup_; }
    // Whether any option of the setup was given (the window otherwise shows what it remembers).
    bool setupGiven() const { return setupGiven_; }
    bool stepsGiven() const { return stepsGiven_; }
    std::int64_t firstStep() const { return firstStep_; }
    std::int64_t lastStep() const { return lastStep_; }
    const std::string& exportChart() const { return exportChart_; }
    bool quit() const { return quit_; }

    // "A:B" with 1 <= A <= B and at most ChartFile::kMaxSteps steps; the problem in words
    // otherwise.
    static std::string parseSteps(const std::string& text, std::int64_t& first, std::int64_t& last);

private:
    LaneSetup setup_;
    bool setupGiven_ = false, stepsGiven_ = false, quit_ = false;
    std::int64_t firstStep_ = 1, lastStep_ = kDefaultLastStep;
    std::string exportChart_;
};
