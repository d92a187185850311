// Selective repeat step by step: resend only the hit blocks, keep the others.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ClassicStep.h"

namespace ulvamir {

// At step t (from 1) the answer to the block sent at step t - (h + 1) comes in first; after a
// negative one the transmitter sends that block again at once, else the next new block if
// any is left, else nothing. The receiver throws a hit block away and answers negatively; a
// block that is not hit it answers positively and accepts when it is the one it expects (with
// the blocks it keeps right behind it), or keeps in its buffer when an earlier block is still
// missing. The run ends at the step where the receiver has every block. One block pass per
// transmission, as SelectiveRepeatRun draws.
class SelectiveRepeatStep : public ClassicStep {
public:
    SelectiveRepeatStep(const ClassicRun& run, const RunChannel& channel)
        : ClassicStep(run, channel) {}

    std::int64_t delivered() const { return expected_ + static_cast<std::int64_t>(buffer_.size()); }
    RunCounts counts() const { return countsOf(next_, delivered()); }

    template <class Trace> void advance(Trace& trace) {
        ++step_;
        TraceAnswer answer{};
        bool answered = false;
        TraceFlight sent{};
        if (const std::uint8_t reply = ring_.answerDue(step_); reply != FlightRing::kNone) {
            answered = true;
            const TraceFlight due = ring_.due(step_);
            answer.block = due.block;
            if (reply == FlightRing::kAck) {
                answer.kind = AnswerKind::Ack;
                ++acknowledged_;
            } else {
                answer.kind = AnswerKind::Nak;
                sent = TraceFlight{due.block, due.attempt + 1};
            }
        }
        if (sent.block < 0 && next_ < N_)
            sent = TraceFlight{static_cast<std::int32_t>(next_++), 1};
        bool hit = false;
        ReceiverAction action = ReceiverAction::None;
        std::uint8_t reply = FlightRing::kNone;
        if (sent.block >= 0) {
            hit = send(sent);
            if (hit) {
                action = ReceiverAction::Discard;
                reply = FlightRing::kNak;
                // A run that never ends delivers nothing from some step on.
                hitAgain();
            } else {
                reply = FlightRing::kAck;
                through();
                if (sent.block == expected_) {
                    action = ReceiverAction::Accept;
                    ++expected_;
                    // The kept blocks right behind it go on in order with it.
                    auto kept = buffer_.begin();
                    while (kept != buffer_.end() && *kept == expected_) {
                        ++kept;
                        ++expected_;
                    }
                    buffer_.erase(buffer_.begin(), kept);
                } else {
                    action = ReceiverAction::Buffer;
                    buffer_.insert(std::upper_bound(buffer_.begin(), buffer_.end(), sent.block),
                                   sent.block);
                }
            }
        }
        ring_.put(step_, sent, reply);
        if constexpr (Trace::kTracing) {
            TraceStep event = report(sent, hit, action, answered ? &answer : nullptr, next_);
            event.buffered = buffer_;
            trace.step(event);
        }
    }

private:
    std::int64_t next_ = 0;
    std::vector<std::int64_t> buffer_; // good blocks behind a missing one, ascending
};

} // namespace ulvamir
