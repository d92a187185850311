// A loss scenario: the transmissions a run's channel hits, named by block and attempt.
#include "LossScenario.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "AtomicFile.h"
#include "PathText.h"

namespace ulvamir {

namespace {

bool separator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A whole decimal number of digits only, within `most`; nothing otherwise.
bool number(std::string_view text, std::int64_t most, std::int64_t& value) {
    if (text.empty() || text.size() > 19)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value <= most;
}

LossScenario::Item item(std::string_view text) {
    using Reason = LossScenarioError::Reason;
    const std::string written(text);
    const std::string shown = "«" + written + "»";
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
        throw LossScenarioError(Reason::NotAnItem, written, 0,
                                shown + ": not a loss item; write BLOCK:ATTEMPT, for example 3:1 "
                                        "(A or B in front names the direction)");
    std::int64_t block = 0, attempt = 0;
    constexpr std::int64_t mostBlock = std::numeric_limits<std::int32_t>::max() - 1;
    constexpr std::int64_t mostAttempt = std::numeric_limits<std::int32_t>::max();
    if (!number(rest.substr(0, colon), mostBlock, block))
        throw LossScenarioError(Reason::BlockNotNumber, written, mostBlock,
                                shown + ": the block must be a whole number 0.." +
                                    std::to_string(mostBlock));
    if (!number(rest.substr(colon + 1), mostAttempt, attempt))
        throw LossScenarioError(Reason::AttemptNotNumber, written, mostAttempt,
                                shown + ": the attempt must be a whole number 1.." +
                                    std::to_string(mostAttempt));
    if (attempt == 0)
        throw LossScenarioError(Reason::AttemptZero, written, mostAttempt,
                                shown + ": attempts are counted from 1 (1 is the first sending)");
    result.block = block;
    result.attempt = static_cast<std::int32_t>(attempt);
    return result;
}

// Adds the items of one line (no comment in it) to items.
void addItems(std::string_view text, std::vector<LossScenario::Item>& items) {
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
    for (int line = 1; at <= contents.size(); ++line) {
        std::size_t end = contents.find('\n', at);
        if (end == std::string_view::npos)
            end = contents.size();
        std::string_view text = contents.substr(at, end - at);
        text = text.substr(0, text.find('#'));
        try {
            addItems(text, scenario.items_);
        } catch (const LossScenarioError& e) {
            throw e.atLine(line);
        }
        at = end + 1;
    }
    canonical(scenario.items_);
    return scenario;
}

LossScenario LossScenario::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const auto unreadable = [&path] {
        return LossScenarioError(LossScenarioError::Reason::Unreadable, {}, 0,
                                 "cannot read " + PathText::shown(path))
            .inFile(path);
    };
    if (!in)
        throw unreadable();
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad())
        throw unreadable();
    try {
        return parseFile(contents.str());
    } catch (const LossScenarioError& e) {
        throw e.inFile(path);
    }
}

void LossScenario::write(const std::string& path) const {
    AtomicFile file(path);
    file.write(fileText());
    file.commit();
}

LossScenarioError LossScenarioError::atLine(int line) const {
    LossScenarioError error(reason_, item_, limit_, "line " + std::to_string(line) + ": " + what());
    error.line_ = line;
    error.path_ = path_;
    return error;
}

LossScenarioError LossScenarioError::inFile(const std::string& path) const {
    // An unreadable file's message names the path already.
    LossScenarioError error(reason_, item_, limit_,
                            reason_ == Reason::Unreadable ? std::string(what())
                                                          : PathText::shown(path) + ", " + what());
    error.line_ = line_;
    error.path_ = path;
    return error;
}

std::optional<LossScenarioError> LossScenario::beyond(std::int64_t N) const {
    for (const Item& i : items_)
        if (i.block >= N)
            return LossScenarioError(
                LossScenarioError::Reason::BeyondRun, itemText(i), N,
                "«" + itemText(i) + "»: block " + std::to_string(i.block) +
                    (N == 0 ? std::string(" is beyond the run, which sends no block")
                            : " is beyond the run's blocks 0.." + std::to_string(N - 1)));
    return std::nullopt;
}

std::string LossScenario::refusal(std::int64_t N) const {
    const std::optional<LossScenarioError> error = beyond(N);
    return error ? std::string(error->what()) : std::string();
}

bool LossScenario::hits(TraceDirection direction, std::int64_t block, std::int32_t attempt) const {
    return std::binary_search(items_.begin(), items_.end(), Item{direction, block, attempt});
}

std::string LossScenario::itemText(const Item& item) {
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
    std::string file = "# hit transmissions, BLOCK:ATTEMPT (blocks from 0, attempts from 1; "
                       "B in front: B -> A)\n";
    for (const Item& i : items_)
        file += itemText(i) + "\n";
    return file;
}

} // namespace ulvamir
