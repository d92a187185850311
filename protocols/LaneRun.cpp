// One lane's run: the traced run of one protocol, moved to any step, with checkpoints.
#include "LaneRun.h"

#include <algorithm>

#include "ProtocolRun.h"
#include "RunParameters.h"
#include "TraceSurface.h"
#include "TracedRun.h"

using ulvamir::AnswerKind;
using ulvamir::TraceDirection;
using ulvamir::TraceStep;

namespace {

// Steps between two looks at the cancel flag when going forward.
constexpr std::int64_t kCancelChunk = 4096;

void copyState(const TraceStep& event, DirectionState& into) {
    into.acknowledged = event.acknowledged;
    into.next = event.next;
    into.expected = event.expected;
    into.blocked = event.blocked;
    into.inFlight.clear();
    into.inFlightCount = 0;
    for (const ulvamir::TraceFlight& flight : event.inFlight) {
        if (flight.block < 0)
            continue;
        ++into.inFlightCount;
        if (into.inFlight.size() < DirectionState::kMostListed)
            into.inFlight.push_back(flight);
    }
    const std::size_t listed = std::min(event.buffered.size(), DirectionState::kMostListed);
    into.buffered.assign(event.buffered.begin(), event.buffered.begin() + listed);
    into.bufferedCount = static_cast<std::int64_t>(event.buffered.size());
}

void copyRow(const TraceStep& event, RowDirection& into) {
    into.block = event.block;
    into.attempt = event.attempt;
    into.hit = event.hit;
    into.action = event.action;
    into.answers.assign(event.answers.begin(), event.answers.end());
}

} // namespace

// Takes what one step reports: always the counters' inputs, the row and the states only when
// asked (copying them at every step of a long jump would cost more than the step itself).
class LaneRun::Recorder : public ulvamir::TraceSurface {
public:
    bool wantRow = false, wantState = false;
    LaneRow row;
    DirectionState forward, backward;
    std::int64_t expectedForward = 0, expectedBackward = 0;
    bool sawBackward = false;

    void step(const TraceStep& event) override {
        const bool back = event.direction == TraceDirection::BtoA;
        row.step = event.step;
        (back ? expectedBackward : expectedForward) = event.expected;
        sawBackward = sawBackward || back;
        if (wantRow)
            copyRow(event, back ? row.backward : row.forward);
        if (wantState)
            copyState(event, back ? backward : forward);
    }
};

LaneRun::LaneRun(const ulvamir::Protocol& protocol, const LaneSetup& setup,
                 const ulvamir::RunChannel& channel)
    : protocol_(protocol) {
    const auto params = ulvamir::RunParameters::validate(setup.N, setup.k, setup.p, setup.h);
    made_ = protocol.runAt(params, setup.valuesFor(protocol));
    run_ = made_->traced(channel);
    duplex_ = LaneSetup::duplex(protocol);
    counters_.ended = run_->finished();
    // A checkpoint holds a copy of the run, whose size grows with h (the blocks in flight and
    // a receiver's buffer): so many checkpoints that they stay within kCheckpointBytes.
    const std::size_t perCheckpoint = 256 + 48 * static_cast<std::size_t>(setup.h + 1);
    mostCheckpoints_ = std::clamp<std::size_t>(kCheckpointBytes / perCheckpoint, 16, 1024);
    keepCheckpoint();
}

LaneRun::~LaneRun() = default;

bool LaneRun::stepOnce(ulvamir::TracedRun& run, Recorder& recorder) {
    if (run.finished())
        return false;
    run.step(recorder);
    return true;
}

void LaneRun::keepCheckpoint() {
    checkpoints_.push_back({run_->clone(), counters_, forward_, backward_, stateAt_});
    if (checkpoints_.size() <= mostCheckpoints_)
        return;
    // Every other one goes (the one at step 0 stays), and they are twice as far apart.
    std::vector<Checkpoint> kept;
    kept.reserve(checkpoints_.size() / 2 + 1);
    for (std::size_t i = 0; i < checkpoints_.size(); i += 2)
        kept.push_back(std::move(checkpoints_[i]));
    checkpoints_ = std::move(kept);
    every_ *= 2;
}

void LaneRun::restore(const Checkpoint& checkpoint) {
    run_ = checkpoint.run->clone();
    counters_ = checkpoint.counters;
    forward_ = checkpoint.forward;
    backward_ = checkpoint.backward;
    stateAt_ = checkpoint.stateAt;
}

bool LaneRun::moveTo(std::int64_t target, const std::atomic<bool>* cancel) {
    target = std::max<std::int64_t>(target, 0);
    if (target < counters_.step) {
        // Back: from the last checkpoint at or before the target. The rows kept stay valid
        // (they are rows of the same run); those after the target are dropped.
        restore(*checkpointBefore(target + 1));
        while (!recent_.empty() && recent_.back().step > target)
            recent_.pop_back();
        if (!recent_.empty() && recent_.back().step != counters_.step)
            recent_.clear();
    }
    Recorder recorder;
    std::int64_t sinceLook = 0;
    bool reached = true;
    while (counters_.step < target && !counters_.ended) {
        if (cancel != nullptr && ++sinceLook >= kCancelChunk) {
            sinceLook = 0;
            if (cancel->load(std::memory_order_relaxed)) {
                reached = false;
                break;
            }
        }
        // Rows and states are copied only near the target: copying them at every step of a
        // long jump would cost more than the steps themselves.
        const bool near = target - counters_.step <= static_cast<std::int64_t>(kRecent);
        recorder.wantRow = recorder.wantState = near;
        stepOnce(*run_, recorder);
        take(recorder);
        if (near) {
            recent_.push_back(std::move(recorder.row));
            recorder.row = LaneRow{};
            if (recent_.size() > kRecent)
                recent_.pop_front();
            forward_ = recorder.forward;
            backward_ = recorder.backward;
            stateAt_ = counters_.step;
        } else {
            recent_.clear();
        }
        if (counters_.step >= checkpoints_.back().counters.step + every_)
            keepCheckpoint();
    }
    if (stateAt_ != counters_.step)
        stateFromCheckpoint();
    return reached;
}

void LaneRun::take(const Recorder& recorder) {
    const ulvamir::RunCounts counts = run_->counts();
    counters_.step = counts.steps;
    counters_.repeats = counts.Nres;
    counters_.delivered = recorder.sawBackward
                              ? std::min(recorder.expectedForward, recorder.expectedBackward)
                              : recorder.expectedForward;
    counters_.ended = run_->finished();
}

const LaneRun::Checkpoint* LaneRun::checkpointBefore(std::int64_t step) const {
    const auto after =
        std::upper_bound(checkpoints_.begin(), checkpoints_.end(), step - 1,
                         [](std::int64_t s, const Checkpoint& c) { return s < c.counters.step; });
    return &*std::prev(after);
}

void LaneRun::stateFromCheckpoint() {
    // The run stands where a long move left it; its state there is made again from the
    // checkpoint before it, stepping a copy up to here.
    if (counters_.step == 0) {
        forward_ = backward_ = DirectionState{};
        stateAt_ = 0;
        return;
    }
    const Checkpoint* from = checkpointBefore(counters_.step);
    std::unique_ptr<ulvamir::TracedRun> run = from->run->clone();
    Recorder recorder;
    while (run->counts().steps < counters_.step) {
        recorder.wantState = run->counts().steps + 1 == counters_.step;
        if (!stepOnce(*run, recorder))
            break;
    }
    forward_ = recorder.forward;
    backward_ = recorder.backward;
    stateAt_ = counters_.step;
}

std::vector<LaneRow> LaneRun::rows(std::int64_t first, std::int64_t last) const {
    std::vector<LaneRow> out;
    first = std::max<std::int64_t>(first, 1);
    last = std::min(last, counters_.step);
    if (first > last)
        return out;
    // The kept rows run without a gap up to the run's step.
    if (!recent_.empty() && recent_.front().step <= first) {
        for (const LaneRow& row : recent_)
            if (row.step >= first && row.step <= last)
                out.push_back(row);
        return out;
    }
    // Made again from the last checkpoint before the first row.
    const Checkpoint* from = checkpointBefore(first);
    std::unique_ptr<ulvamir::TracedRun> run = from->run->clone();
    Recorder recorder;
    while (run->counts().steps < last) {
        recorder.wantRow = run->counts().steps + 1 >= first;
        if (!stepOnce(*run, recorder))
            break;
        if (recorder.wantRow) {
            out.push_back(std::move(recorder.row));
            recorder.row = LaneRow{};
        }
    }
    return out;
}
