// The blocking protocol step by step: the simulator engine's loop, without its display.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "ErrorModel.h"
#include "LossScenario.h"
#include "RandomSource.h"
#include "RunChannel.h"
#include "RunCounts.h"
#include "RunParameters.h"
#include "TraceStep.h"

namespace ulvamir {

// The engine's steps (TransmitLoop), reported both ways, A -> B then B -> A:
//  - Normal step: each station sends its next new block (the same number both ways, attempt
//    1). While Nsent < N - h the engine's error pass decides the hits: with no receiver in
//    error, the first hit puts the receiver of the hit block in error (a tie goes to A's
//    block) and the other block counts as not hit; with one receiver in error, only the
//    blocks going to it are hit. A receiver not in error accepts its block; the receiver in
//    error throws away the block it found the error in, and blocks (takes nothing) at the
//    h - 1 normal steps after it. At the h-th normal step of the episode the receiver in
//    error re-requests from that block on (the answer its transmitter gets).
//  - Re-request steps: both stations repeat the episode's h blocks in order (attempt 2,
//    never hit); the receiver in error accepts them, the other one blocks. The step after
//    them (the return step) sends nothing, clears the error and counts one re-request.
// With a scenario, its items take the place of the draws under the same rules: only first
// sendings of blocks below N - h can be hit, and a hit that the pass would not count (the
// other direction's during an episode, B's when A's block of the same step is hit too)
// has no effect.
class BlockingStep {
public:
    BlockingStep(const RunParameters& params, const RunChannel& channel)
        : N_(params.N()), h_(params.h()), length_(RunParameters::blockLength(params.k())),
          losses_(channel.losses.get()) {
        if (losses_ == nullptr)
            errors_ = std::make_shared<const ErrorModel>(params.p());
        random_.seed(channel.seed);
    }

    bool done() const { return sent_ >= N_; }
    std::int64_t delivered() const { return sent_; }
    RunCounts counts() const {
        return {.Nres = nres_, .Nsent = static_cast<std::int32_t>(sent_), .steps = steps_};
    }

    template <class Trace> void advance(Trace& trace) {
        ++steps_;
        std::int64_t block = -1;
        std::int32_t attempt = 0;
        bool hitA = false, hitB = false; // A's block (to B), B's block (to A)
        ReceiverAction atB = ReceiverAction::None, atA = ReceiverAction::None;
        bool requested = false;
        if (!rerequest_) {
            block = sent_;
            attempt = 1;
            if (sent_ < N_ - h_)
                errorPass(hitA, hitB);
            ++sent_;
            atA = receive(errA_, expectedA_);
            atB = receive(errB_, expectedB_);
            if (errA_ || errB_) {
                if (pending_ == h_ - 1) {
                    rerequest_ = true;
                    requested = true;
                }
                ++pending_;
            }
        } else if (pending_ == 0) {
            // The return step: nothing is sent.
            rerequest_ = false;
            errA_ = errB_ = false;
            ++nres_;
        } else {
            --pending_;
            block = sent_ - 1 - pending_;
            attempt = 2;
            atA = errA_ ? ReceiverAction::Accept : ReceiverAction::Block;
            atB = errB_ ? ReceiverAction::Accept : ReceiverAction::Block;
            expectedA_ += errA_ ? 1 : 0;
            expectedB_ += errB_ ? 1 : 0;
        }
        if constexpr (Trace::kTracing) {
            // The re-request goes back to the transmitter whose blocks were in error.
            const TraceAnswer request{AnswerKind::Request, sent_ - h_};
            const std::span<const TraceAnswer> asked(&request, 1);
            TraceStep event;
            event.step = steps_;
            event.block = block;
            event.attempt = attempt;
            // The storage-repeater holds the last h blocks sent.
            event.acknowledged = sent_ - std::min<std::int64_t>(h_, sent_);
            event.next = sent_;
            event.direction = TraceDirection::AtoB;
            event.hit = hitA;
            event.action = atB;
            if (requested && errB_)
                event.answers = asked;
            event.expected = expectedB_;
            event.blocked = errB_;
            trace.step(event);
            event.direction = TraceDirection::BtoA;
            event.hit = hitB;
            event.action = atA;
            event.answers = requested && errA_ ? asked : std::span<const TraceAnswer>();
            event.expected = expectedA_;
            event.blocked = errA_;
            trace.step(event);
        }
    }

private:
    // The hits of a normal step's two blocks, by the engine's pass or the scenario.
    void errorPass(bool& hitA, bool& hitB) {
        if (losses_ == nullptr) {
            a_.fill(u'x');
            b_.fill(u'x');
            errors_->pass(random_, a_.data(), b_.data(), static_cast<std::size_t>(length_), errA_,
                          errB_);
            const auto end = static_cast<std::size_t>(length_);
            hitA = std::find(a_.begin(), a_.begin() + end, u'*') != a_.begin() + end;
            hitB = std::find(b_.begin(), b_.begin() + end, u'*') != b_.begin() + end;
            return;
        }
        const bool a = losses_->hits(TraceDirection::AtoB, sent_, 1);
        const bool b = losses_->hits(TraceDirection::BtoA, sent_, 1);
        if (!errA_ && !errB_) {
            hitA = a;
            hitB = b && !a;
            errB_ = hitA;
            errA_ = hitB;
        } else {
            hitA = errB_ && a;
            hitB = errA_ && b;
        }
    }

    // What a receiver does with a normal step's block, by whether it is in error.
    ReceiverAction receive(bool inError, std::int64_t& expected) const {
        if (!inError) {
            ++expected;
            return ReceiverAction::Accept;
        }
        return pending_ == 0 ? ReceiverAction::Discard : ReceiverAction::Block;
    }

    std::int64_t N_, h_, length_;
    const LossScenario* losses_;
    std::shared_ptr<const ErrorModel> errors_; // with the generator only
    RandomSource random_;
    std::array<char16_t, RunParameters::blockLength(RunParameters::kMaxK)> a_{}, b_{};
    bool rerequest_ = false, errA_ = false, errB_ = false;
    std::int64_t pending_ = 0, sent_ = 0, steps_ = 0, nres_ = 0;
    std::int64_t expectedA_ = 0, expectedB_ = 0; // the next block each receiver takes in order
};

} // namespace ulvamir
