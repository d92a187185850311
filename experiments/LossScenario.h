// A loss scenario: the transmissions a run's channel hits, named by block and attempt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TraceStep.h"

namespace ulvamir {

struct Protocol;

// What is wrong with a scenario, as data, so that each program words it in its own language.
struct LossProblem {
    enum class Kind {
        NotAnItem,   // item is not BLOCK:ATTEMPT
        BadBlock,    // item's block is not a whole number 0..kMaxBlock
        BadAttempt,  // item's attempt is not a whole number 1..kMaxAttempt
        AttemptZero, // item's attempt is 0
        BeyondRun,   // item's block is N or more
        Unreadable,  // the file at path cannot be read (item empty)
        UnusedWay,   // item names B -> A, and none of the chosen protocols sends that way
    };
    static constexpr std::int64_t kMaxBlock = 2147483646;   // a run has at most 2^31 - 1 blocks
    static constexpr std::int64_t kMaxAttempt = 2147483647; // 32-bit attempts
    Kind kind = Kind::NotAnItem;
    std::string item;      // as written
    std::int64_t line = 0; // in a file, from 1; 0 for a list
    std::int64_t N = 0;    // BeyondRun: the run's blocks
    std::string path;      // a file's name as shown, or empty

    // One English line naming the item: "«9:1»: block 9 is beyond the run's blocks 0..7".
    std::string english() const;
};

// A refused scenario; what() is the problem's English message, problem() the data.
class LossScenarioError : public std::invalid_argument {
public:
    explicit LossScenarioError(LossProblem problem)
        : std::invalid_argument(problem.english()), problem_(std::move(problem)) {}
    const LossProblem& problem() const { return problem_; }

private:
    LossProblem problem_;
};

// Instead of the generator, a run may take a list of hit transmissions: "3:1, 7:1, 7:2" hits
// block 3's first sending and block 7's first and second (blocks from 0, attempts from 1; a
// sending counts as an attempt whether or not the receiver keeps it). Everything else gets
// through. An item may start with a direction: A (A -> B, the way the classic protocols send;
// the default) or B (B -> A, which only the blocking protocol uses). Items are separated by
// commas or white space; in a file, '#' starts a comment that runs to the end of its line.
// The items are kept sorted and without repeats, so a scenario's text is canonical.
class LossScenario {
public:
    struct Item {
        TraceDirection direction = TraceDirection::AtoB;
        std::int64_t block = 0;
        std::int32_t attempt = 1;
        friend auto operator<=>(const Item&, const Item&) = default;
    };

    LossScenario() = default;

    // Parses a list; throws LossScenarioError naming the first bad item (text that does not
    // parse, attempt 0, a number too large).
    static LossScenario parse(std::string_view text);
    // Parses a scenario file's contents; a message names the line as well.
    static LossScenario parseFile(std::string_view contents);
    // Reads a scenario file; throws LossScenarioError when it cannot be read or parsed.
    static LossScenario read(const std::string& path);
    // Writes the file format (a comment line, then one item per line) through AtomicFile:
    // whole or not at all; throws FileWriteError.
    void write(const std::string& path) const;

    // The first item naming a block a run of N blocks does not have, or nothing.
    std::optional<LossProblem> problem(std::int64_t N) const;
    // The same as one English line ("«9:1»: block 9 is beyond the run's blocks 0..7"), or an
    // empty string.
    std::string refusal(std::int64_t N) const;

    // The items no lane of these protocols would use: the B -> A ones, when none of the
    // protocols sends B -> A (only the blocking protocol does); none otherwise.
    std::vector<Item> unusedBy(std::span<const Protocol* const> protocols) const;
    // The first of them as a problem (Kind::UnusedWay), or nothing; the command lines refuse
    // it, the protocols window notes it.
    std::optional<LossProblem> unusedProblem(std::span<const Protocol* const> protocols) const;

    bool hits(TraceDirection direction, std::int64_t block, std::int32_t attempt) const;

    const std::vector<Item>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    // "2:1, B5:1": the list as parse() reads it, A -> B items without their letter.
    std::string text() const;
    static std::string itemText(const Item& item);
    // The file format.
    std::string fileText() const;

    friend bool operator==(const LossScenario&, const LossScenario&) = default;

private:
    std::vector<Item> items_; // sorted, no repeats
};

} // namespace ulvamir
