// Stop-and-wait step by step: one block, then its answer h + 1 steps later.
#pragma once

#include <cstdint>

#include "ClassicChannel.h"
#include "ClassicRun.h"
#include "FlightRing.h"
#include "RunCounts.h"
#include "TraceStep.h"

namespace ulvamir {

// At step t (from 1) the answer to the block sent at step t - (h + 1) comes in first; then,
// unless it still waits for an answer, the transmitter sends: the same block again after a
// negative answer, else the next one. The receiver accepts a block that is not hit and
// answers positively; a hit one it throws away and answers negatively. The run ends at the
// step that delivers block N - 1. One block pass per transmission, as StopAndWaitRun draws.
class StopAndWaitStep {
public:
    StopAndWaitStep(const ClassicRun& run, const RunChannel& channel)
        : run_(&run), channel_(run.pass(), channel), N_(run.parameters().N()),
          ring_(std::int64_t{run.parameters().h()} + 1) {}

    bool done() const { return expected_ >= N_; }
    std::int64_t delivered() const { return expected_; }
    RunCounts counts() const {
        RunCounts counts;
        counts.Nres = transmissions_ - expected_;
        counts.Nsent = static_cast<std::int32_t>(expected_);
        counts.steps = step_;
        return counts;
    }

    template <class Trace> void advance(Trace& trace) {
        ++step_;
        TraceAnswer answer{};
        bool answered = false;
        if (const std::uint8_t reply = ring_.answerDue(step_); reply != FlightRing::kNone) {
            answered = true;
            waiting_ = false;
            answer.block = ring_.due(step_).block;
            answer.kind = reply == FlightRing::kAck ? AnswerKind::Ack : AnswerKind::Nak;
            if (reply == FlightRing::kAck) {
                acknowledged_ = answer.block + 1;
                tries_ = 0;
            }
        }
        TraceFlight sent{};
        bool hit = false;
        ReceiverAction action = ReceiverAction::None;
        std::uint8_t reply = FlightRing::kNone;
        if (!waiting_ && acknowledged_ < N_) {
            waiting_ = true;
            sent.block = static_cast<std::int32_t>(acknowledged_);
            sent.attempt = ++tries_;
            ++transmissions_;
            hit = channel_.send(sent.block, sent.attempt);
            if (!hit) {
                action = ReceiverAction::Accept;
                reply = FlightRing::kAck;
                ++expected_;
                streak_ = 0;
            } else {
                action = ReceiverAction::Discard;
                reply = FlightRing::kNak;
                if (channel_.drawn() && ++streak_ == run_->streakLimit())
                    run_->endless(channel_.seed());
            }
        }
        ring_.put(step_, sent, reply);
        if constexpr (Trace::kTracing) {
            TraceStep event;
            event.step = step_;
            event.block = sent.block;
            event.attempt = sent.attempt;
            event.hit = hit;
            event.action = action;
            if (answered)
                event.answers = std::span<const TraceAnswer>(&answer, 1);
            event.acknowledged = acknowledged_;
            event.inFlight = ring_.inFlight(step_);
            event.next = acknowledged_ + (waiting_ ? 1 : 0);
            event.expected = expected_;
            trace.step(event);
        }
    }

private:
    const ClassicRun* run_;
    ClassicChannel channel_;
    std::int64_t N_;
    std::int64_t step_ = 0, acknowledged_ = 0, expected_ = 0, transmissions_ = 0, streak_ = 0;
    std::int32_t tries_ = 0; // sendings so far of block `acknowledged_`
    bool waiting_ = false;   // a block is out and its answer not yet in
    FlightRing ring_;
};

} // namespace ulvamir
