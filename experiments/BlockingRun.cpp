// The simulator's own protocol, blocking, as a run without a display: counters and draws.
//
// What the counters depend on. A normal step sends one new block per station; its error pass
// makes 2 (k + 5) draws (A then B at each position) when Nsent < N - h, none otherwise.
// Which direction ends up in error never changes Nres, Nsent or steps, so:
//  - In a clean step (no flag set) the only question is whether any of the pass's draws hits
//    (PassDraws).
//  - A hit starts an episode that is fixed from then on: the erroring step and h - 1 more
//    normal steps (h new blocks), h repetition steps and one return step, that is h new
//    blocks and 2h + 1 loop steps, one re-request. The episode's own pass and the passes of
//    its h - 1 blocking steps cannot change anything, so the generator simply jumps over
//    their draws with a precomputed affine map. With errors only in the first N - h blocks
//    the episode always ends before the run does (block N - h - 1 + h < N).
//  - Once Nsent >= N - h no draw is made any more and the remaining blocks are clean steps.
// A traced run (BlockingStep) takes the engine's steps one by one instead, with the engine's
// own error pass, and ends with the same counts and the same generator state.
//
// Theory (docs/theory.md). q = hits(p) / 32768 is the chance that one position is hit; a
// clean normal step makes 2 (k + 5) tests, so it starts an episode with chance
// P = 1 - (1 - q)^(2 (k + 5)). An episode takes h new blocks (the erroring one and h - 1
// blocking steps) and h + 1 extra loop steps (h repetitions and the return). Only the first
// N - h blocks can carry errors, and the blocks between episodes form a geometric run of mean
// (1 - P) / P, so one renewal cycle takes h - 1 + 1 / P blocks on average:
// Nres = (N - h) / (h - 1 + 1 / P), steps = N + Nres (h + 1). As N grows the throughput
// N / steps tends to (1 + (h - 1) P) / (1 + 2 h P).
#include "BlockingRun.h"

#include <algorithm>

#include "BlockingStep.h"
#include "NoTrace.h"
#include "RandomSource.h"
#include "RunDriver.h"
#include "SteppedRun.h"
#include "Theory.h"
#include "TranslatableText.h"

namespace ulvamir {

namespace {
RunRefusal runsAlways(const RunParameters&) {
    return {}; // every episode delivers h blocks, so every run ends
}
} // namespace

const Protocol BlockingRun::kProtocol{
    "blocking",
    ULVAMIR_TRANSLATABLE("Protocol", "Блокировка (Ульвамир)"),
    "blocking (this simulator)",
    "Nres",
    "(1 + (<i>h</i> − 1)<i>P</i>) / (1 + 2<i>hP</i>)",
    ULVAMIR_TRANSLATABLE(
        "Protocol", "эпизод: <i>h</i> новых блоков за 2<i>h</i> + 1 шагов; ошибка в любую сторону "
                    "останавливает обе"),
    Protocol::make<BlockingRun>,
    BlockingRun::theory,
    runsAlways};

// The display-free run: one advance per clean step, or per episode (jumped over whole), or
// for all the steps after the last drawing one.
class BlockingRun::FastStep {
public:
    FastStep(const BlockingRun& run, std::uint32_t seed)
        : run_(&run), state_(RandomSource::seededState(seed)), N_(run.params_.N()),
          h_(run.params_.h()), lastDrawing_(run.pass_.canHit() ? N_ - h_ : 0) {}

    bool done() const { return sent_ >= N_; }
    std::int64_t delivered() const { return sent_; }
    RunCounts counts() const {
        return {.Nres = episodes_, .Nsent = static_cast<std::int32_t>(sent_), .steps = steps_};
    }

    void advance(NoTrace&) {
        if (sent_ >= lastDrawing_) {
            // No draws any more: the remaining blocks are sent in clean steps.
            steps_ += N_ - sent_;
            sent_ = N_;
            return;
        }
        const PassDraws& pass = run_->pass_;
        if (!pass.anyHit(state_)) {
            state_ = pass.after(state_);
            ++sent_;
            ++steps_;
            return;
        }
        // An episode from block `sent_`: its h normal steps draw while below lastDrawing.
        const std::int64_t drawingSteps = std::min(h_, lastDrawing_ - sent_);
        state_ = drawingSteps == h_ ? run_->episode_.apply(state_)
                                    : pass.over(drawingSteps).apply(state_);
        sent_ += h_;
        steps_ += 2 * h_ + 1;
        ++episodes_;
    }

private:
    const BlockingRun* run_;
    std::uint32_t state_;
    std::int64_t N_, h_;
    std::int64_t lastDrawing_; // blocks below it get an error pass (64-bit: N - h may overflow)
    std::int64_t sent_ = 0, steps_ = 0, episodes_ = 0;
};

BlockingRun::BlockingRun(const RunParameters& params)
    : params_(params), pass_(params.p(), 2 * RunParameters::blockLength(params.k())),
      episode_(pass_.over(params.h())), chunk_(RunDriver::chunkFor(pass_.draws())) {}

RunCounts BlockingRun::run(const RunChannel& channel, const std::atomic<bool>* cancel,
                           std::atomic<std::int64_t>* blocksDone) const {
    NoTrace none;
    if (channel.losses)
        return RunDriver::run(BlockingStep(params_, channel), none, chunk_, cancel, blocksDone);
    return RunDriver::run(FastStep(*this, channel.seed), none, chunk_, cancel, blocksDone);
}

std::unique_ptr<TracedRun> BlockingRun::traced(const RunChannel& channel) const {
    return std::make_unique<SteppedRun<BlockingStep>>(channel, BlockingStep(params_, channel));
}

TheoryValues BlockingRun::theory(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N) {
    TheoryValues v;
    v.q = Theory::hitChance(p);
    v.P = Theory::chanceOfAnyHit(v.q, 2 * RunParameters::blockLength(k));
    if (N > h && v.P > 0)
        v.Nres = (static_cast<double>(N) - h) / (static_cast<double>(h) - 1.0 + 1.0 / v.P);
    v.steps = static_cast<double>(N) + v.Nres * (static_cast<double>(h) + 1.0);
    v.throughput = N == 0 ? 1.0 : static_cast<double>(N) / v.steps;
    // N / steps with Nres = N / (h - 1 + 1 / P) as N grows.
    v.limit = (1.0 + (h - 1.0) * v.P) / (1.0 + 2.0 * h * v.P);
    return v;
}

} // namespace ulvamir
