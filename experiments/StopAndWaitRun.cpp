// Stop-and-wait on the simulator's channel: one block, then wait for its answer.
//
// The transmitter sends a block at step t and sends nothing until the answer is in at step
// t + h + 1; then it sends the next block, or the same one again after a negative answer. So
// every transmission takes h + 1 steps, and the run, ending with the delivery of the last
// block, takes (h + 1) T - h steps for T transmissions. Each transmission is hit
// independently with chance P1, so E T = N / (1 - P1), exactly, for every N:
// steps = (h + 1) N / (1 - P1) - h, retransmissions = N P1 / (1 - P1).
#include "StopAndWaitRun.h"

#include "ClassicTheory.h"
#include "NoTrace.h"
#include "RunDriver.h"
#include "SteppedRun.h"
#include "StopAndWaitStep.h"
#include "TranslatableText.h"

namespace ulvamir {

const Protocol StopAndWaitRun::kProtocol{
    "stop-and-wait",
    ULVAMIR_TRANSLATABLE("Protocol", "Остановка и ожидание"),
    "stop-and-wait",
    "retransmissions",
    "(1 − <i>P</i><sub>1</sub>) / (<i>h</i> + 1)",
    ULVAMIR_TRANSLATABLE(
        "Protocol", "каждая передача ждёт ответа <i>h</i> шагов; при ошибке блок посылается снова"),
    Protocol::make<StopAndWaitRun>,
    StopAndWaitRun::theory,
    ClassicRun::refusal<StopAndWaitRun::theory>};

namespace {

// The display-free run: one advance per transmission, with the generator's draws.
class FastStep {
public:
    FastStep(const ClassicRun& run, std::uint32_t seed)
        : run_(&run), state_(RandomSource::seededState(seed)), seed_(seed),
          N_(run.parameters().N()), h_(run.parameters().h()) {
        if (!run.pass().canHit())
            delivered_ = transmissions_ = N_; // nothing is ever hit: every block goes through
    }

    bool done() const { return delivered_ >= N_; }
    std::int64_t delivered() const { return delivered_; }
    RunCounts counts() const {
        return {.Nres = transmissions_ - delivered_,
                .Nsent = static_cast<std::int32_t>(delivered_),
                .steps = transmissions_ == 0 ? 0 : (h_ + 1) * transmissions_ - h_};
    }

    void advance(NoTrace&) {
        const PassDraws& pass = run_->pass();
        if (!pass.anyHit(state_)) {
            ++delivered_;
            streak_ = 0;
        } else if (++streak_ == run_->streakLimit()) {
            run_->endless(seed_);
        }
        state_ = pass.after(state_);
        ++transmissions_;
    }

private:
    const ClassicRun* run_;
    std::uint32_t state_, seed_;
    std::int64_t N_, h_;
    std::int64_t delivered_ = 0, transmissions_ = 0, streak_ = 0;
};

} // namespace

RunCounts StopAndWaitRun::run(const RunChannel& channel, const std::atomic<bool>* cancel,
                              std::atomic<std::int64_t>* blocksDone) const {
    NoTrace none;
    if (channel.losses)
        return RunDriver::run(StopAndWaitStep(*this, channel), none, chunk_, cancel, blocksDone);
    return RunDriver::run(FastStep(*this, channel.seed), none, chunk_, cancel, blocksDone);
}

std::unique_ptr<TracedRun> StopAndWaitRun::traced(const RunChannel& channel) const {
    return std::make_unique<SteppedRun<StopAndWaitStep>>(channel, StopAndWaitStep(*this, channel));
}

TheoryValues StopAndWaitRun::theory(std::int32_t k, std::int32_t p, std::int32_t h,
                                    std::int32_t N) {
    TheoryValues v = ClassicTheory::start(k, p);
    const double n = N, clean = 1.0 - v.P;
    v.Nres = N == 0 ? 0.0 : n * v.P / clean;
    v.steps = N == 0 ? 0.0 : (h + 1.0) * n / clean - h;
    v.limit = clean / (h + 1.0);
    ClassicTheory::finish(v, N);
    return v;
}

} // namespace ulvamir
