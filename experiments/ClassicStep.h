// What the classic protocols' steps share: the step clock, the channel, the answers, the counts.
#pragma once

#include <cstdint>
#include <span>

#include "ClassicChannel.h"
#include "ClassicRun.h"
#include "FlightRing.h"
#include "RunCounts.h"
#include "TraceStep.h"

namespace ulvamir {

// The base of StopAndWaitStep, GoBackNStep and SelectiveRepeatStep: the step number, the
// transmissions made, the positive answers in (acknowledged_), the block the receiver expects
// next, the answers on their way back (h + 1 steps), and the streak of hit transmissions that
// ends a run caught in a cycle of the generator. Copyable, as a step must be (see RunDriver).
class ClassicStep {
public:
    bool done() const { return expected_ >= N_; }

protected:
    ClassicStep(const ClassicRun& run, const RunChannel& channel)
        : run_(&run), channel_(run.pass(), channel), N_(run.parameters().N()),
          ring_(std::int64_t{run.parameters().h()} + 1) {}

    // The counts so far: every transmission beyond the first sending of a block is a
    // retransmission.
    RunCounts countsOf(std::int64_t firstSendings, std::int64_t delivered) const {
        return {.Nres = transmissions_ - firstSendings,
                .Nsent = static_cast<std::int32_t>(delivered),
                .steps = step_};
    }

    // Sends one transmission over the channel; true when it is hit.
    bool send(const TraceFlight& flight) {
        ++transmissions_;
        return channel_.send(flight.block, flight.attempt);
    }
    // A transmission got through: the streak of hits ends.
    void through() { streak_ = 0; }
    // A transmission was hit: a run whose transmissions are all hit streakLimit() times in a
    // row is caught in a cycle of the generator that always hits, and is ended.
    void hitAgain() {
        if (channel_.drawn() && ++streak_ == run_->streakLimit())
            run_->endless(channel_.seed());
    }
    // The receiver takes the block it expects in order: not hit, it is accepted and answered
    // positively; hit, thrown away and answered negatively. Returns the answer.
    std::uint8_t takeExpected(bool hit, ReceiverAction& action) {
        if (!hit) {
            action = ReceiverAction::Accept;
            ++expected_;
            through();
            return FlightRing::kAck;
        }
        action = ReceiverAction::Discard;
        hitAgain();
        return FlightRing::kNak;
    }

    // The report of this step: what went out, whether it was hit, what the receiver did, the
    // answer that came in (none when answer is null) and the next block as the protocol
    // counts it; the answers in flight, the blocks acknowledged and expected are this step's.
    TraceStep report(const TraceFlight& sent, bool hit, ReceiverAction action,
                     const TraceAnswer* answer, std::int64_t next) const {
        TraceStep event;
        event.step = step_;
        event.block = sent.block;
        event.attempt = sent.attempt;
        event.hit = hit;
        event.action = action;
        if (answer != nullptr)
            event.answers = std::span<const TraceAnswer>(answer, 1);
        event.acknowledged = acknowledged_;
        event.inFlight = ring_.inFlight(step_);
        event.next = next;
        event.expected = expected_;
        return event;
    }

    const ClassicRun* run_;
    ClassicChannel channel_;
    std::int64_t N_;
    std::int64_t step_ = 0, acknowledged_ = 0, expected_ = 0, transmissions_ = 0, streak_ = 0;
    FlightRing ring_;
};

} // namespace ulvamir
