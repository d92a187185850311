// A loss scenario: the transmissions a run's channel hits, named by block and attempt.
#include "LossScenario.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AtomicFile.h"
#include "PathText.h"
#include "ProtocolRegistry.h"

namespace ulvamir {

namespace {

// Commas and the four white-space characters split items, and runs of them count as one, so "3:1,,
// 7:1" gives two items.
bool separator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A whole decimal number of digits only, within `most`; nothing otherwise.
bool number(std::string_view text, std::int64_t most, std::int64_t& value) {
    // Anything over 19 digits cannot fit an int64 and is refused at once. A 19-digit value above
    // the int64 maximum fails in from_chars instead.
    if (text.empty() || text.size() > 19)
        return false;
    // Only digits pass, so a sign, a space or any other character is refused before from_chars
    // sees the text.
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value <= most;
}

// Carries only the kind and the item as written; parseFile and read catch the error and add the
// line and the path.
[[noreturn]] void refuse(LossProblem::Kind kind, std::string_view item) {
    LossProblem problem;
    problem.kind = kind;
    problem.item = std::string(item);
    throw LossScenarioError(std::move(problem));
}

// An optional direction letter A/a (the default, A→B) or B/b comes first, then BLOCK:ATTEMPT. For
// example, "b7:2" gives B→A, block 7, attempt 2; "7" has no colon and is NotAnItem; "A:1" has an
// empty block and is BadBlock.
LossScenario::Item item(std::string_view text) {
    LossScenario::Item result;
    std::string_view rest = text;
    if (!rest.empty() && (rest.front() == 'A' || rest.front() == 'a')) {
        rest.remove_prefix(1);
    } else if (!rest.empty() && (rest.front() == 'B' || rest.front() == 'b')) {
        result.direction = TraceDirection::BtoA;
        rest.remove_prefix(1);
    }
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        refuse(LossProblem::Kind::NotAnItem, text);
    std::int64_t block = 0, attempt = 0;
    if (!number(rest.substr(0, colon), LossProblem::kMaxBlock, block))
        refuse(LossProblem::Kind::BadBlock, text);
    // Everything after the first colon is the attempt, so "3:1:2" is refused as BadAttempt.
    if (!number(rest.substr(colon + 1), LossProblem::kMaxAttempt, attempt))
        refuse(LossProblem::Kind::BadAttempt, text);
    // 0 passes number(), so it gets its own kind, checked only once the attempt is known to be a
    // number.
    if (attempt == 0)
        refuse(LossProblem::Kind::AttemptZero, text);
    result.block = block;
    result.attempt = static_cast<std::int32_t>(attempt);
    return result;
}

// Adds the items of one line (no comment in it) to items.
void addItems(std::string_view text, std::vector<LossScenario::Item>& items) {
    // Each pass skips separators, then takes the longest run of other characters as one item. The
    // first bad item throws, and the partly filled list goes with the discarded scenario.
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && separator(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !separator(text[end]))
            ++end;
        if (end > at)
            items.push_back(item(text.substr(at, end - at)));
        at = end;
    }
}

// Sorts by Item's defaulted ordering (direction, then block, then attempt) and drops repeats. For
// example, "7:1, 3:1, 3:1" becomes 3:1, 7:1. hits() and problem() depend on this order.
void canonical(std::vector<LossScenario::Item>& items) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

} // namespace

LossScenario LossScenario::parse(std::string_view text) {
    LossScenario scenario;
    addItems(text, scenario.items_);
    canonical(scenario.items_);
    return scenario;
}

LossScenario LossScenario::parseFile(std::string_view contents) {
    LossScenario scenario;
    std::size_t at = 0;
    // The test uses <= so that a last line without a newline is still read; a trailing newline
    // adds one empty line, which adds nothing.
    for (int line = 1; at <= contents.size(); ++line) {
        std::size_t end = contents.find('\n', at);
        if (end == std::string_view::npos)
            end = contents.size();
        std::string_view text = contents.substr(at, end - at);
        // With no '#', find gives npos and the whole line is kept.
        text = text.substr(0, text.find('#'));
        try {
            addItems(text, scenario.items_);
        } catch (const LossScenarioError& e) {
            LossProblem problem = e.problem();
            problem.line = line;
            throw LossScenarioError(std::move(problem));
        }
        at = end + 1;
    }
    canonical(scenario.items_);
    return scenario;
}

LossScenario LossScenario::read(const std::string& path) {
    // The Unreadable problem is built before opening the file, so the open, directory and stream
    // failures all report the same shown path.
    LossProblem unreadable;
    unreadable.kind = LossProblem::Kind::Unreadable;
    unreadable.path = PathText::shown(path);
    std::ifstream in(path, std::ios::binary);
    // A directory is refused as unreadable, like a file that fails to open.
    if (!in || std::filesystem::is_directory(path))
        throw LossScenarioError(unreadable);
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad())
        throw LossScenarioError(unreadable);
    try {
        return parseFile(contents.str());
    } catch (const LossScenarioError& e) {
        LossProblem problem = e.problem();
        problem.path = unreadable.path;
        throw LossScenarioError(std::move(problem));
    }
}

void LossScenario::write(const std::string& path) const {
    AtomicFile file(path);
    file.write(fileText());
    file.commit();
}

std::string LossScenario::refusal(std::int64_t N) const {
    const std::optional<LossProblem> refused = problem(N);
    return refused ? refused->english() : std::string();
}

// The first item, in sorted order, with block >= N. A→B items come before B→A ones. With N = 0,
// every item is beyond the run.
std::optional<LossProblem> LossScenario::problem(std::int64_t N) const {
    for (const Item& i : items_)
        if (i.block >= N) {
            LossProblem problem;
            problem.kind = LossProblem::Kind::BeyondRun;
            problem.item = itemText(i);
            problem.N = N;
            return problem;
        }
    return std::nullopt;
}

std::vector<LossScenario::Item>
LossScenario::unusedBy(std::span<const Protocol* const> protocols) const {
    std::vector<Item> unused;
    // When any chosen protocol sends both ways, no item is unused; otherwise every B→A item is.
    if (std::any_of(protocols.begin(), protocols.end(),
                    [](const Protocol* p) { return ProtocolRegistry::sendsBothWays(*p); }))
        return unused;
    for (const Item& i : items_)
        if (i.direction == TraceDirection::BtoA)
            unused.push_back(i);
    return unused;
}

std::optional<LossProblem>
LossScenario::unusedProblem(std::span<const Protocol* const> protocols) const {
    const std::vector<Item> unused = unusedBy(protocols);
    if (unused.empty())
        return std::nullopt;
    LossProblem problem;
    problem.kind = LossProblem::Kind::UnusedWay;
    problem.item = itemText(unused.front());
    return problem;
}

std::string LossProblem::english() const {
    // The message starts "path, line L: «item»: ", leaving out the path or the line when it is
    // absent.
    std::string where = path.empty() ? "" : path + ", ";
    if (line > 0)
        where += "line " + std::to_string(line) + ": ";
    const std::string named = where + "«" + item + "»: ";
    switch (kind) {
    case Kind::NotAnItem:
        return named + "not a loss item; write BLOCK:ATTEMPT, for example 3:1 (A or B in front "
                       "names the direction)";
    case Kind::BadBlock:
        return named + "the block must be a whole number 0.." + std::to_string(kMaxBlock);
    case Kind::BadAttempt:
        return named + "the attempt must be a whole number 1.." + std::to_string(kMaxAttempt);
    case Kind::AttemptZero:
        return named + "attempts are counted from 1 (1 is the first sending)";
    // The item has the itemText form, for example "B12:3". The first digit comes after the letter
    // and the colon ends the block, giving "12".
    case Kind::BeyondRun: {
        // The item's block: what stands between the direction letter and the colon.
        const std::size_t colon = item.find(':');
        const std::size_t digits = item.find_first_of("0123456789");
        const std::string block = item.substr(digits, colon - digits);
        return named + "block " + block +
               (N == 0 ? std::string(" is beyond the run, which sends no block")
                       : " is beyond the run's blocks 0.." + std::to_string(N - 1));
    }
    case Kind::Unreadable:
        // Unreadable has no item, so only the path is named.
        return "cannot read " + path;
    case Kind::UnusedWay:
        return named + "names the direction B→A, which only the blocking protocol sends; "
                       "choose it with --protocol or drop the item";
    }
    // Reached only for a kind value outside the enumerators.
    return named;
}

bool LossScenario::hits(TraceDirection direction, std::int64_t block, std::int32_t attempt) const {
    // A binary search, which is correct only because items_ stays sorted and free of repeats.
    return std::binary_search(items_.begin(), items_.end(), Item{direction, block, attempt});
}

std::string LossScenario::itemText(const Item& item) {
    // A→B items are written without a letter, so text() and fileText() parse back to the same
    // items.
    return (item.direction == TraceDirection::BtoA ? "B" : "") + std::to_string(item.block) + ":" +
           std::to_string(item.attempt);
}

std::string LossScenario::text() const {
    std::string list;
    for (const Item& i : items_)
        list += (list.empty() ? "" : ", ") + itemText(i);
    return list;
}

std::string LossScenario::fileText() const {
    // parseFile drops this first line as a comment, so write and read round-trip.
    std::string file = "# hit transmissions, BLOCK:ATTEMPT (blocks from 0, attempts from 1; "
                       "B in front: B -> A)\n";
    for (const Item& i : items_)
        file += itemText(i) + "\n";
    return file;
}

} // namespace ulvamir
