// The writes a whole run must make, derived step by step from the protocol's rules.
#include "ProtocolOracle.h"

namespace ulvamir::test {

namespace {
using Kind = RecorderSurface::Kind;
// kHeader and kCheck wrap each data field into the block that goes on the timeline; the other four
// are the texts the run writes for a blocked receiver, a switch to re-request, and the two status
// modes.
const std::u16string kHeader = u"ФАА";
const std::u16string kCheck = u"KK";
const std::u16string kBlocked = u"Блокировка";
const std::u16string kRequest = u"Запрос";
const std::u16string kNormal = u"Нормальный режим";
const std::u16string kRerequest = u"Режим переспроса";
} // namespace

ProtocolOracle::ProtocolOracle(std::int32_t N, std::int32_t k, std::int32_t h)
    : N_(N), k_(k), h_(h) {}

// Returns k_ copies of one letter that cycles every 26 blocks: with first u'a', block 27 gives
// "bbbbb" for k = 5. rows() never passes a negative block here.
std::u16string ProtocolOracle::dataField(char16_t first, std::int64_t block) const {
    return std::u16string(static_cast<std::size_t>(k_), static_cast<char16_t>(first + block % 26));
}

// The expected list so far should match the recorded one write for write, so index at (the
// expected list's size) is where this receiver row must sit. If it is not there, the problem is
// noted and the clean block stands in, so the replay still runs to the end.
std::u16string ProtocolOracle::observed(const std::vector<Write>& recorded, std::size_t at,
                                        Station station, int row, const std::u16string& clean) {
    if (at < recorded.size() && recorded[at].kind == Kind::Timeline &&
        recorded[at].station == station && recorded[at].number == row)
        return recorded[at].text;
    problems_.push_back("no receiver row write at write " + std::to_string(at));
    return clean;
}

// Counts the characters that differ from the clean block. A differing character other than '*' is
// reported but still counted. A change of length is reported and counts as no mark.
int ProtocolOracle::marks(const std::u16string& clean, const std::u16string& seen,
                          std::int64_t block) {
    if (seen.size() != clean.size()) {
        problems_.push_back("block " + std::to_string(block) + " changed length");
        return 0;
    }
    int count = 0;
    for (std::size_t j = 0; j < clean.size(); ++j) {
        if (seen[j] == clean[j])
            continue;
        if (seen[j] != u'*')
            problems_.push_back("block " + std::to_string(block) + " has a foreign character");
        ++count;
    }
    return count;
}

std::vector<ProtocolOracle::Write>
ProtocolOracle::expectedWrites(const std::vector<Write>& recorded) {
    std::vector<Write> out;
    auto timeline = [&](Station s, int row, const std::u16string& text) {
        out.push_back({Kind::Timeline, s, row, text, {}});
    };
    out.push_back({Kind::Status, Station::A, 0, kNormal, kLime});
    // The repeater rows after a change: row r holds block first + r, or is empty before the
    // first block of the run.
    const bool keepsRows = h_ <= RecorderSurface::kMaxRecordedRows;
    // Row r holds block first + (r + rotation) mod h. With h = 3, a push of block 0 gives first =
    // -2, so the rows are "", "", block 0. The list stays empty above kMaxRecordedRows, as the
    // recorder leaves it.
    auto rows = [&](char16_t letter, std::int64_t first, std::int64_t rotation) {
        std::vector<std::u16string> out;
        if (!keepsRows)
            return out;
        for (std::int64_t r = 0; r < h_; ++r) {
            const std::int64_t block = first + (r + rotation) % h_;
            out.push_back(block >= 0 ? dataField(letter, block) : std::u16string());
        }
        return out;
    };
    out.push_back({Kind::RepeaterReset, Station::A, h_, {}, {}, rows(u'a', -h_, 0)});
    out.push_back({Kind::RepeaterReset, Station::B, h_, {}, {}, rows(u'A', -h_, 0)});
    out.push_back({Kind::ProgressMax, Station::A, N_, {}, {}});

    // errA is set when A received a marked block, errB when B did. pending counts the normal steps
    // since the first error and then the repetitions still due. group picks the pair of timeline
    // rows for this step.
    bool rerequest = false, errA = false, errB = false;
    std::int64_t pending = 0, sent = 0, episodeStart = 0;
    int group = 0;
    while (sent < N_) {
        ++steps_;
        // Group g writes the transmitted block on row 3g and the received one on row 3g + 1. group
        // wraps after 6.
        const int rT = 3 * group, rR = 3 * group + 1;
        if (!rerequest) {
            const std::u16string a = dataField(u'a', sent), b = dataField(u'A', sent);
            const std::u16string blockA = kHeader + a + kCheck, blockB = kHeader + b + kCheck;
            out.push_back({Kind::Info, Station::A, 0, a, {}});
            out.push_back({Kind::Info, Station::B, 0, b, {}});
            // The repeater holds the last h blocks pushed, this one the newest.
            out.push_back({Kind::RepeaterPush, Station::A, 0, a, {}, rows(u'a', sent - h_ + 1, 0)});
            out.push_back({Kind::RepeaterPush, Station::B, 0, b, {}, rows(u'A', sent - h_ + 1, 0)});
            timeline(Station::A, rT, blockA);
            timeline(Station::B, rT, blockB);
            const std::u16string gotByA = observed(recorded, out.size(), Station::A, rR, blockB);
            timeline(Station::A, rR, gotByA);
            const std::u16string gotByB = observed(recorded, out.size(), Station::B, rR, blockA);
            timeline(Station::B, rR, gotByB);
            const int marksA = marks(blockA, gotByB, sent);
            const int marksB = marks(blockB, gotByA, sent);
            if ((marksA || marksB) && sent >= static_cast<std::int64_t>(N_) - h_)
                problems_.push_back("mark on block " + std::to_string(sent) + " of the last h");
            if ((marksA && errA) || (marksB && errB) || (marksA && marksB))
                problems_.push_back("marks against the flags on block " + std::to_string(sent));
            // Marks on A's block, as seen by B, put B in error, and the other way round.
            errB = errB || marksA;
            errA = errA || marksB;
            ++sent;
            out.push_back({Kind::ProgressPosition, Station::A, sent, {}, {}});
            if (!errA)
                out.push_back({Kind::Log, Station::A, 0, b, {}});
            if (!errB)
                out.push_back({Kind::Log, Station::B, 0, a, {}});
            // With h = 3 and an error in step 1, pending goes 1, 2 (both steps write kBlocked),
            // then the third step meets pending == 2 and switches with episodeStart = 3 - 3 = 0.
            // With h = 0 the switch can never happen.
            if (errA || errB) {
                if (pending > 0) {
                    if (errA)
                        timeline(Station::A, rR, kBlocked);
                    if (errB)
                        timeline(Station::B, rR, kBlocked);
                }
                if (pending == static_cast<std::int64_t>(h_) - 1) {
                    rerequest = true;
                    episodeStart = sent - h_;
                    // The switch moves to a fresh group so kRequest fills its own pair of rows
                    // before the status turns red.
                    group = (group + 1) % 6;
                    timeline(Station::A, 3 * group, kRequest);
                    timeline(Station::A, 3 * group + 1, kRequest);
                    timeline(Station::B, 3 * group, kRequest);
                    timeline(Station::B, 3 * group + 1, kRequest);
                    out.push_back({Kind::Status, Station::A, 0, kRerequest, kRed});
                }
                ++pending;
            }
            group = (group + 1) % 6;
        } else if (pending == 0) {
            rerequest = errA = errB = false;
            ++episodes_;
            out.push_back({Kind::Status, Station::A, 0, kNormal, kLime});
        } else {
            --pending;
            // The repeater holds the episode's h blocks, oldest first; each repetition
            // rotates it by one, so repetition r sends block episodeStart + r.
            const std::int64_t done = h_ - pending; // rotations including this one
            const std::int64_t block = episodeStart + done - 1;
            const std::u16string a = dataField(u'a', block), b = dataField(u'A', block);
            out.push_back(
                {Kind::RepeaterRepeat, Station::A, 0, a, {}, rows(u'a', episodeStart, done)});
            out.push_back(
                {Kind::RepeaterRepeat, Station::B, 0, b, {}, rows(u'A', episodeStart, done)});
            // Only a station in error receives the repeated block with its header. The other shows
            // kBlocked, and its partner transmits the bare field without the header.
            timeline(Station::A, rR, errA ? kHeader + b + kCheck : kBlocked);
            timeline(Station::B, rR, errB ? kHeader + a + kCheck : kBlocked);
            timeline(Station::A, rT, (errB ? kHeader : u"") + a + kCheck);
            timeline(Station::B, rT, (errA ? kHeader : u"") + b + kCheck);
            if (errA)
                out.push_back({Kind::Log, Station::A, 0, b, {}});
            if (errB)
                out.push_back({Kind::Log, Station::B, 0, a, {}});
            group = (group + 1) % 6;
        }
    }
    // No marks fall on the last h blocks, so a switch comes at least one step before sent reaches
    // N_, and the loop can only end in normal mode.
    return out;
}

} // namespace ulvamir::test
