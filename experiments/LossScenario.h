// A loss scenario: the transmissions a run's channel hits, named by block and attempt.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TraceStep.h"

namespace ulvamir {

// A refused scenario; what() names the item and what is wrong with it in English (the command
// lines' words). A window phrases it in its own language from reason(), item(), limit(),
// line() and path().
class LossScenarioError : public std::invalid_argument {
public:
    enum class Reason {
        NotAnItem,        // item() is not BLOCK:ATTEMPT
        BlockNotNumber,   // item()'s block is not a whole number 0..limit()
        AttemptNotNumber, // item()'s attempt is not a whole number 1..limit()
        AttemptZero,      // item() names attempt 0
        BeyondRun,        // item()'s block is not below limit(), the run's N
        Unreadable,       // the file path() cannot be read
    };

    LossScenarioError(Reason reason, std::string item, std::int64_t limit,
                      const std::string& message)
        : std::invalid_argument(message), reason_(reason), item_(std::move(item)), limit_(limit) {}

    Reason reason() const { return reason_; }
    // The item as written (empty for Unreadable).
    const std::string& item() const { return item_; }
    // The largest block or attempt allowed, or the run's N for BeyondRun.
    std::int64_t limit() const { return limit_; }
    // The file's line the item stands on, 0 when not read from a file.
    int line() const { return line_; }
    // The file read, empty when the scenario was not read from a file.
    const std::string& path() const { return path_; }

    // The same refusal in a file: its line, then its path, put in front of the message.
    LossScenarioError atLine(int line) const;
    LossScenarioError inFile(const std::string& path) const;

private:
    Reason reason_;
    std::string item_;
    std::int64_t limit_;
    int line_ = 0;
    std::string path_;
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

    // The first item naming a block a run of N blocks does not have ("9:1: block 9 is
    // beyond the run's blocks 0..7"), or an empty string.
    std::string refusal(std::int64_t N) const;
    // The same refusal as an error (reason BeyondRun), or nothing when every block is below N.
    std::optional<LossScenarioError> beyond(std::int64_t N) const;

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
