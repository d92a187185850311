// Go-back-N on the simulator's channel: send on; after an error, resend from the errored block.
//
// The transmitter sends a new block at every step. When block j, sent at step t, is hit, its
// negative answer is in at step t + h + 1; meanwhile it has sent the next min(h, N - 1 - j)
// blocks, which the receiver throws away (it takes blocks in order only), and at step
// t + h + 1 it starts again from block j. Whether those blocks were hit does not matter, so
// the run jumps the generator over their draws. Every block thus costs one step for its
// successful transmission and h + 1 steps for every failed one, whatever the blocks around it
// do, and the run ends when the last block gets through:
//   steps = N + (h + 1) F, F failures, E F = N P1 / (1 - P1), so
//   E steps = N (1 + h P1) / (1 - P1), exactly for every N;
//   retransmissions = sum over failures of block j of 1 + min(h, N - 1 - j), with
//   E = P1 / (1 - P1) (N + sum_{m=0}^{N-1} min(h, m)).
#include "GoBackNRun.h"

#include <algorithm>

#include "ClassicTheory.h"
#include "GoBackNStep.h"
#include "NoTrace.h"
#include "RunDriver.h"
#include "SteppedRun.h"
#include "TranslatableText.h"

namespace ulvamir {

const Protocol GoBackNRun::kProtocol{
    "go-back-n",
    ULVAMIR_TRANSLATABLE("Protocol", "Возврат на N"),
    "go-back-N",
    "retransmissions",
    "(1 − <i>P</i><sub>1</sub>) / (1 + <i>h</i>·<i>P</i><sub>1</sub>)",
    ULVAMIR_TRANSLATABLE(
        "Protocol",
        "передача идёт без пауз; ошибка стоит <i>h</i> + 1 шагов: блок с ошибкой и <i>h</i> "
        "посланных за ним блоков повторяются"),
    Protocol::make<GoBackNRun>,
    GoBackNRun::theory,
    ClassicRun::refusal<GoBackNRun::theory>};

GoBackNRun::GoBackNRun(const RunParameters& params)
    : ClassicRun(params, kProtocol), wasted_(pass_.over(params.h())) {}

// The display-free run: one advance per transmission that gets through, or per failure with
// the blocks sent behind it (jumped over) and the h + 1 steps it costs.
class GoBackNRun::FastStep {
public:
    FastStep(const GoBackNRun& run, std::uint32_t seed)
        : run_(&run), state_(RandomSource::seededState(seed)), seed_(seed), N_(run.params_.N()),
          h_(run.params_.h()) {
        if (!run.pass_.canHit())
            delivered_ = transmissions_ = steps_ = N_; // nothing is ever hit
    }

    bool done() const { return delivered_ >= N_; }
    std::int64_t delivered() const { return delivered_; }
    RunCounts counts() const {
        return {.Nres = transmissions_ - delivered_,
                .Nsent = static_cast<std::int32_t>(delivered_),
                .steps = steps_};
    }

    void advance(NoTrace&) {
        const bool hit = run_->pass_.anyHit(state_);
        state_ = run_->pass_.after(state_);
        ++transmissions_;
        if (!hit) {
            ++delivered_;
            ++steps_;
            streak_ = 0;
            return;
        }
        // The same block again: its retries may have entered a cycle that always hits.
        if (++streak_ == run_->streakLimit_)
            run_->endless(seed_);
        // The blocks sent while the negative answer travels, then back to this one.
        const std::int64_t sent = std::min(h_, N_ - 1 - delivered_);
        state_ = (sent == h_ ? run_->wasted_ : run_->pass_.over(sent)).apply(state_);
        transmissions_ += sent;
        steps_ += h_ + 1;
    }

private:
    const GoBackNRun* run_;
    std::uint32_t state_, seed_;
    std::int64_t N_, h_;
    std::int64_t delivered_ = 0, transmissions_ = 0, steps_ = 0, streak_ = 0;
};

RunCounts GoBackNRun::run(const RunChannel& channel, const std::atomic<bool>* cancel,
                          std::atomic<std::int64_t>* blocksDone) const {
    NoTrace none;
    if (channel.losses)
        return RunDriver::run(GoBackNStep(*this, channel, std::int64_t{params_.h()} + 1), none,
                              chunk_, cancel, blocksDone);
    return RunDriver::run(FastStep(*this, channel.seed), none, chunk_, cancel, blocksDone);
}

std::unique_ptr<TracedRun> GoBackNRun::traced(const RunChannel& channel) const {
    return std::make_unique<SteppedRun<GoBackNStep>>(
        channel, GoBackNStep(*this, channel, std::int64_t{params_.h()} + 1));
}

TheoryValues GoBackNRun::theory(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N) {
    TheoryValues v = ClassicTheory::start(k, p);
    const double n = N, clean = 1.0 - v.P, H = h;
    v.Nres = ClassicTheory::retransmissionsResent(v.P, h, N);
    v.steps = N == 0 ? 0.0 : n * (1.0 + H * v.P) / clean;
    v.limit = clean / (1.0 + H * v.P);
    ClassicTheory::finish(v, N);
    return v;
}

} // namespace ulvamir
