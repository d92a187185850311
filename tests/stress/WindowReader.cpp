// What the window's thread does with the shared display during a run, with checks on what it sees.
#include "WindowReader.h"

#include <chrono>

#include "Text.h"

namespace ulvamir::stress {

namespace {
// The only cell texts besides data that checkTimeline accepts, and the two status texts
// checkStatus pairs with a colour.
constexpr std::u16string_view kBlocked = u"Блокировка";
constexpr std::u16string_view kRequest = u"Запрос";
constexpr std::u16string_view kNormalText = u"Нормальный режим";
constexpr std::u16string_view kRerequestText = u"Режим переспроса";

// The first letter of a station's alphabet: A sends lower case, B upper case.
char16_t alphabetOf(Station station) {
    return station == Station::A ? u'a' : u'A';
}
Station partnerOf(Station station) {
    return station == Station::A ? Station::B : Station::A;
}
const char* nameOf(Station station) {
    return station == Station::A ? "A" : "B";
}
} // namespace

WindowReader::WindowReader(SharedDisplay& display, const Repeaters& repeaters, int k)
    : display_(display), repeaters_(repeaters), k_(k) {
    // The notifier runs on whichever thread changes the display; setting changed_ under
    // changeMutex_ keeps a notice that arrives before waitForChange starts waiting from being
    // lost.
    display_.setChangeNotifier([this] {
        {
            std::lock_guard lock(changeMutex_);
            changed_ = true;
        }
        changeSignal_.notify_one();
    });
}

WindowReader::~WindowReader() {
    // Removes the notifier so the display cannot call a lambda holding this after destruction.
    display_.setChangeNotifier({});
}

void WindowReader::waitForChange() {
    std::unique_lock lock(changeMutex_);
    // Returns as soon as changed_ is true or after one millisecond; resetting changed_ either way
    // folds several notices into one refresh.
    changeSignal_.wait_for(lock, std::chrono::milliseconds(1), [this] { return changed_; });
    changed_ = false;
}

void WindowReader::fault(std::string what) {
    // A broken run can produce millions of faults; the first ones tell the story.
    if (faults_.size() < 20)
        faults_.push_back("refresh " + std::to_string(refreshes_) + ": " + std::move(what));
}

void WindowReader::refresh() {
    ++refreshes_;
    display_.takeChanges(last_);
    takeLog(Station::A, last_.logs[0]);
    takeLog(Station::B, last_.logs[1]);
    checkTimeline();
    checkStatus();
    // Compares with the previous refresh's position, so lastProgress_ must be updated only after
    // both checks.
    if (last_.progressPosition < lastProgress_)
        fault("progress went back from " + std::to_string(lastProgress_) + " to " +
              std::to_string(last_.progressPosition));
    if (last_.progressPosition > last_.progressMax)
        fault("progress " + std::to_string(last_.progressPosition) + " above its maximum " +
              std::to_string(last_.progressMax));
    lastProgress_ = last_.progressPosition;
    readRepeaters();
}

void WindowReader::checkProgressAgainst(std::int32_t nsent) {
    // Nsent grows in the same step as the bar, under the same lock: it cannot lag behind.
    if (last_.progressPosition > nsent)
        fault("progress " + std::to_string(last_.progressPosition) + " ahead of Nsent " +
              std::to_string(nsent));
}

void WindowReader::checkDataField(std::u16string_view text, char16_t firstLetter,
                                  const char* where) {
    // The size test comes first so that text[0] is only read when the size already matches; with
    // k_ = 5 and firstLetter 'a', "ccccc" passes, while "cccc" fails on size and "ccccd" fails in
    // the loop below.
    bool ok = text.size() == static_cast<std::size_t>(k_) && text[0] >= firstLetter &&
              text[0] < firstLetter + 26;
    for (char16_t c : text)
        ok = ok && c == text[0];
    if (!ok)
        fault(std::string(where) + " holds '" + toUtf8(text) + "', not a data field");
}

void WindowReader::takeLog(Station station, const SharedDisplay::LogDelta& delta) {
    LogTrack& log = logs_[stationIndex(station)];
    // A log counts as dropped when lines were already seen before the clear, or when this delta
    // alone fills the capacity; after a drop nextLetter is -1, so the first line kept is not
    // checked for order.
    if (delta.cleared) {
        // Lines past the capacity were dropped: the order restarts at the first line kept.
        log.view.clear();
        if (log.lines > 0 || delta.lines.size() >= display_.logCapacity())
            log.dropped = true;
        log.nextLetter = log.dropped ? -1 : log.nextLetter;
    }
    // A station logs what its partner sent, every data field once and in order.
    const char16_t first = alphabetOf(partnerOf(station));
    const std::string where = std::string("log of ") + nameOf(station);
    for (std::size_t i = 0; i < delta.lines.size(); ++i) {
        const std::u16string_view line = delta.lines.line(i);
        // Empty lines are still checked, so they are reported as faults, and are then skipped
        // before line[0] is read.
        checkDataField(line, first, where.c_str());
        if (line.empty())
            continue;
        // For station B the partner's alphabet starts at 'a', so "ccccc" gives 2 and the next line
        // must start with 'd'; after 'z' (25) the expected letter wraps to 0.
        const int letter = line[0] - first;
        if (log.nextLetter >= 0 && letter != log.nextLetter)
            fault(where + ": line " + std::to_string(log.lines) + " is '" + toUtf8(line) +
                  "', expected letter " + std::to_string(log.nextLetter));
        log.nextLetter = (letter + 1) % 26;
        ++log.lines;
        log.view.emplace_back(line);
        // Drops the oldest line, so the view keeps at most the display's capacity, as the window's
        // log does.
        if (log.view.size() > display_.logCapacity())
            log.view.pop_front();
    }
}

void WindowReader::checkTimeline() {
    // With k_ = 5 a full cell is 10 characters and a repetition is 7; only the length is checked,
    // not the content.
    const auto full = static_cast<std::size_t>(k_) + 5; // "ФАА", data, "KK"
    const auto bare = static_cast<std::size_t>(k_) + 2; // data, "KK" (a repetition)
    for (int s = 0; s < 2; ++s) {
        for (int row = 0; row < DisplaySurface::kTimelineRows; ++row) {
            const std::u16string& cell = last_.timeline[s][row];
            // Every third row, where row % 3 == 2, must stay empty.
            const bool ok = row % 3 == 2 ? cell.empty()
                                         : cell.empty() || cell == kBlocked || cell == kRequest ||
                                               cell.size() == full || cell.size() == bare;
            if (!ok)
                fault(std::string("timeline ") + (s == 0 ? "A" : "B") + " row " +
                      std::to_string(row) + " holds '" + toUtf8(cell) + "'");
        }
    }
}

void WindowReader::checkStatus() {
    // Each status text is valid only in its own colour; the right text in the other colour is a
    // fault.
    const bool ok = (last_.statusText == kNormalText && last_.statusColour == kLime) ||
                    (last_.statusText == kRerequestText && last_.statusColour == kRed);
    if (!ok)
        fault("status '" + toUtf8(last_.statusText) + "' in the wrong colour");
}

void WindowReader::readRepeaters() {
    for (Station station : {Station::A, Station::B}) {
        const std::int32_t rows = repeaters_.view(station).rows;
        // The fault is recorded but the probes below are still read.
        if (rows < 1)
            fault("repeater with " + std::to_string(rows) + " rows");
        // The rows a grid would paint: the top, the bottom and a few around the middle.
        const std::int32_t probes[] = {0, rows / 2 - 1, rows / 2, rows / 2 + 1, rows - 1};
        const std::string where = std::string("repeater ") + nameOf(station);
        for (std::int32_t row : probes) {
            const std::u16string cell = repeaters_.row(station, row);
            // Empty rows are skipped; a repeater's rows hold the station's own alphabet, unlike
            // its log, which holds the partner's.
            if (!cell.empty())
                checkDataField(cell, alphabetOf(station), where.c_str());
        }
    }
}

std::uint64_t WindowReader::logLines(Station station) const {
    return logs_[stationIndex(station)].lines;
}

bool WindowReader::logDropped(Station station) const {
    return logs_[stationIndex(station)].dropped;
}

const std::deque<std::u16string>& WindowReader::logView(Station station) const {
    return logs_[stationIndex(station)].view;
}

} // namespace ulvamir::stress
