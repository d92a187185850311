// Go-back-N step by step, with a sender window of w <= h + 1 blocks (w = h + 1: no limit).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ClassicStep.h"

namespace ulvamir {

// At step t (from 1) the answer to the block sent at step t - (h + 1) comes in first: a
// positive one moves the window on, a negative one sends the transmitter back to that block.
// Then the transmitter sends block `next` if there is one and the window allows it (fewer
// than w blocks sent since the last one answered positively). The receiver takes blocks in
// order only: the block it expects, if not hit, is accepted and answered positively; hit, it
// is thrown away and answered negatively; any other block is thrown away unanswered. The run
// ends at the step that delivers block N - 1. This is the rule the display-free runs of
// GoBackNRun and WindowedGoBackNRun follow in closed steps, with the same draws in the same
// order: one block pass per transmission.
class GoBackNStep : public ClassicStep {
public:
    GoBackNStep(const ClassicRun& run, const RunChannel& channel, std::int64_t window)
        : ClassicStep(run, channel), w_(std::min(window, std::int64_t{run.parameters().h()} + 1)),
          attempts_(static_cast<std::size_t>(w_), 0) {}

    std::int64_t delivered() const { return expected_; }
    RunCounts counts() const { return countsOf(expected_, expected_); }

    template <class Trace> void advance(Trace& trace) {
        ++step_;
        TraceAnswer answer{};
        bool answered = false;
        // The answer to the block sent h + 1 steps ago.
        if (const std::uint8_t reply = ring_.answerDue(step_); reply != FlightRing::kNone) {
            answered = true;
            answer.block = ring_.due(step_).block;
            if (reply == FlightRing::kAck) {
                answer.kind = AnswerKind::Ack;
                acknowledged_ = answer.block + 1;
            } else {
                answer.kind = AnswerKind::Nak;
                next_ = answer.block;
            }
        }
        TraceFlight sent{};
        bool hit = false;
        ReceiverAction action = ReceiverAction::None;
        std::uint8_t reply = FlightRing::kNone;
        if (next_ < N_ && next_ < acknowledged_ + w_) {
            sent.block = static_cast<std::int32_t>(next_++);
            std::int32_t& tries = attempts_[static_cast<std::size_t>(sent.block % w_)];
            if (sent.block > highest_) {
                highest_ = sent.block;
                tries = 0;
            }
            sent.attempt = ++tries;
            hit = send(sent);
            // Any other block than the expected one is thrown away unanswered.
            if (sent.block != expected_)
                action = ReceiverAction::Discard;
            else
                reply = takeExpected(hit, action);
        }
        ring_.put(step_, sent, reply);
        if constexpr (Trace::kTracing)
            trace.step(report(sent, hit, action, answered ? &answer : nullptr, highest_ + 1));
    }

private:
    std::int64_t w_;
    std::int64_t next_ = 0, highest_ = -1;
    std::vector<std::int32_t> attempts_; // sendings so far of block b, at b mod w
};

} // namespace ulvamir
