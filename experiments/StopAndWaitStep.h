// Stop-and-wait step by step: one block, then its answer h + 1 steps later.
#pragma once

#include <cstdint>

#include "ClassicStep.h"

namespace ulvamir {

// At step t (from 1) the answer to the block sent at step t - (h + 1) comes in first; then,
// unless it still waits for an answer, the transmitter sends: the same block again after a
// negative answer, else the next one. The receiver accepts a block that is not hit and
// answers positively; a hit one it throws away and answers negatively. The run ends at the
// step that delivers block N - 1. One block pass per transmission, as StopAndWaitRun draws.
class StopAndWaitStep : public ClassicStep {
public:
    StopAndWaitStep(const ClassicRun& run, const RunChannel& channel) : ClassicStep(run, channel) {}

    std::int64_t delivered() const { return expected_; }
    RunCounts counts() const { return countsOf(expected_, expected_); }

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
            hit = send(sent);
            reply = takeExpected(hit, action);
        }
        ring_.put(step_, sent, reply);
        if constexpr (Trace::kTracing)
            trace.step(report(sent, hit, action, answered ? &answer : nullptr,
                              acknowledged_ + (waiting_ ? 1 : 0)));
    }

private:
    std::int32_t tries_ = 0; // sendings so far of block `acknowledged_`
    bool waiting_ = false;   // a block is out and its answer not yet in
};

} // namespace ulvamir
