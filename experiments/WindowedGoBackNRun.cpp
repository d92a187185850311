// Go-back-N whose sender may have at most W blocks unanswered: stop-and-wait at W = 1.
//
// The channel is the classic protocols' (ClassicRun): the answer to a block sent at step t is
// known at step t + c, c = h + 1. The sender sends blocks in order, at most one a step, and
// block j only once block j - W is answered; a hit block is sent again at the step its
// negative answer comes in, and the blocks sent after it meanwhile, min(W - 1, N - 1 - j) of
// them (they all fit: W - 1 <= h), are thrown away by the receiver. With w = min(W, c) (a
// larger window never waits), the step s_j at which block j finally gets through is
//   s_j = max(s_{j-1} + 1, s_{j-w} + c) + c F_j,
// F_j the failed tries of block j, independent with P(F >= n) = P1^n; the run ends at step
// s_{N-1} + 1. The run follows this recursion with the generator's draws.
//
// Theory. After a hit, the hit block opens a burst: it and the next w - 1 blocks go in
// consecutive steps, the block after them c steps after the burst's first. A burst ends early
// at its first hit block after the first, which opens the next burst. Tries being memoryless,
// the bursts are independent: from a burst's first block's ready step, its last try takes
// c F more steps; if the block at place r (1 <= r < w) is the first hit one (chance
// (1 - P1)^(r-1) P1), the next burst's first block is ready r + c steps after, else (chance
// (1 - P1)^(w-1)) c steps after. So the expected steps A_n of n blocks from a ready first
// block are
//   A_n = c P1 / (1 - P1) + sum_{r=1}^{m} (1 - P1)^(r-1) P1 (r + c + A_{n-r})
//         + (1 - P1)^m (n <= w ? n : c + A_{n-w}),    m = min(w - 1, n - 1),
// exact for every N (the run starts with block 0 ready at step 0: steps = A_N). In the long
// run a burst carries B = (1 - (1 - P1)^w) / P1 blocks in c / (1 - P1) + B - w (1 - P1)^(w-1)
// steps on average, so throughput -> B / that. Retransmissions: each failed try of block j
// costs 1 + min(w - 1, N - 1 - j) transmissions, E F_j = P1 / (1 - P1), as for go-back-N with
// w - 1 in place of h. W = 1 is stop-and-wait, W >= h + 1 go-back-N, to the step.
#include "WindowedGoBackNRun.h"

#include "ClassicTheory.h"
#include "GoBackNStep.h"
#include "NoTrace.h"
#include "RunDriver.h"
#include "SteppedRun.h"
#include "TranslatableText.h"

#include <algorithm>
#include <cmath>

namespace ulvamir {

namespace {

std::int32_t windowOf(const ProtocolValues& values) {
    return values.values[0];
}

std::unique_ptr<ProtocolRun> make(const RunParameters& params) {
    return std::make_unique<WindowedGoBackNRun>(params, WindowedGoBackNRun::kWindow.standard);
}

std::unique_ptr<ProtocolRun> makeWith(const RunParameters& params, const ProtocolValues& values) {
    return std::make_unique<WindowedGoBackNRun>(params, windowOf(values));
}

TheoryValues theoryWith(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N,
                        const ProtocolValues& values) {
    return WindowedGoBackNRun::theoryAt(k, p, h, N, windowOf(values));
}

} // namespace

const ProtocolParameter WindowedGoBackNRun::kWindow{
    "window",
    "sender windows of windowed-go-back-n (blocks sent and not yet answered)",
    ULVAMIR_TRANSLATABLE("SeriesOptions", "Окно передатчика W:"),
    "W",
    ULVAMIR_TRANSLATABLE("SeriesOptions", "например 1,2,4 или 1:8"),
    1,
    100,
    2};

const Protocol WindowedGoBackNRun::kProtocol{
    "windowed-go-back-n",
    ULVAMIR_TRANSLATABLE("Protocol", "Возврат на N с окном W"),
    "go-back-N with a sender window W",
    "retransmissions",
    ULVAMIR_TRANSLATABLE(
        "Protocol",
        "<i>B</i> / ((<i>h</i> + 1)/(1 − <i>P</i><sub>1</sub>) + <i>B</i> − "
        "<i>W</i>(1 − <i>P</i><sub>1</sub>)<sup><i>W</i>−1</sup>), где <i>B</i> = (1 − (1 − "
        "<i>P</i><sub>1</sub>)<sup><i>W</i></sup>)/<i>P</i><sub>1</sub>, <i>W</i> ≤ <i>h</i> + 1"),
    ULVAMIR_TRANSLATABLE(
        "Protocol",
        "без ответа остаются не больше <i>W</i> блоков, затем передатчик ждёт; ошибка возвращает "
        "к блоку с ошибкой, как в «Возврате на N»; <i>W</i> = 1 — «Остановка и ожидание», "
        "<i>W</i> ≥ <i>h</i> + 1 — «Возврат на N»"),
    make,
    WindowedGoBackNRun::theory,
    ClassicRun::refusal<WindowedGoBackNRun::theory>,
    {&WindowedGoBackNRun::kWindow, 1},
    makeWith,
    theoryWith};

WindowedGoBackNRun::WindowedGoBackNRun(const RunParameters& params, std::int32_t window)
    : ClassicRun(params, kProtocol),
      window_(std::min<std::int64_t>(window, std::int64_t{params.h()} + 1)),
      wasted_(pass_.over(window_ - 1)) {}

// The display-free run: one advance per block delivered, following the recursion above with
// the generator's draws (the blocks sent behind a hit block jumped over).
class WindowedGoBackNRun::FastStep {
public:
    FastStep(const WindowedGoBackNRun& run, std::uint32_t seed)
        : run_(&run), state_(RandomSource::seededState(seed)), seed_(seed), N_(run.params_.N()),
          c_(std::int64_t{run.params_.h()} + 1), w_(run.window_), hits_(run.pass_.canHit()),
          through_(static_cast<std::size_t>(w_), 0) {}

    bool done() const { return delivered_ >= N_; }
    std::int64_t delivered() const { return delivered_; }
    RunCounts counts() const {
        return {.Nres = transmissions_ - delivered_,
                .Nsent = static_cast<std::int32_t>(delivered_),
                .steps = last_ + 1};
    }

    void advance(NoTrace&) {
        const PassDraws& pass = run_->pass_;
        // through_[j % w]: the step block j got through, for block j + w to wait for its answer.
        const std::size_t slot = static_cast<std::size_t>(delivered_ % w_);
        std::int64_t step = last_ + 1;
        if (delivered_ >= w_)
            step = std::max(step, through_[slot] + c_);
        while (hits_) {
            const bool hit = pass.anyHit(state_);
            state_ = pass.after(state_);
            ++transmissions_;
            if (!hit) {
                streak_ = 0;
                break;
            }
            // The same block again: its retries may have entered a cycle that always hits.
            if (++streak_ == run_->streakLimit_)
                run_->endless(seed_);
            const std::int64_t sent = std::min(w_ - 1, N_ - 1 - delivered_);
            state_ = (sent == w_ - 1 ? run_->wasted_ : pass.over(sent)).apply(state_);
            transmissions_ += sent;
            step += c_;
        }
        if (!hits_)
            ++transmissions_;
        through_[slot] = step;
        last_ = step;
        ++delivered_;
    }

private:
    const WindowedGoBackNRun* run_;
    std::uint32_t state_, seed_;
    std::int64_t N_, c_, w_;
    bool hits_; // whether any block can be hit at all
    std::vector<std::int64_t> through_;
    std::int64_t delivered_ = 0, transmissions_ = 0, last_ = -1, streak_ = 0;
};

RunCounts WindowedGoBackNRun::run(const RunChannel& channel, const std::atomic<bool>* cancel,
                                  std::atomic<std::int64_t>* blocksDone) const {
    NoTrace none;
    if (channel.losses)
        return RunDriver::run(GoBackNStep(*this, channel, window_), none, chunk_, cancel,
                              blocksDone);
    return RunDriver::run(FastStep(*this, channel.seed), none, chunk_, cancel, blocksDone);
}

std::unique_ptr<TracedRun> WindowedGoBackNRun::traced(const RunChannel& channel) const {
    return std::make_unique<SteppedRun<GoBackNStep>>(channel, GoBackNStep(*this, channel, window_));
}

double WindowedGoBackNRun::expectedSteps(double P, std::int64_t h, std::int64_t window,
                                         std::int64_t N, std::int64_t exactWork) {
    if (N <= 0)
        return 0;
    const double c = static_cast<double>(h) + 1.0, clean = 1.0 - P;
    const std::int64_t w = std::min(window, h + 1);
    // The recursion up to M blocks, M = N, or M = N less whole bursts (N - M a multiple of w)
    // when N w passes the work allowed.
    std::int64_t M = N;
    const std::int64_t most = std::max<std::int64_t>(exactWork / w, 2 * w);
    if (N > most)
        M = N - (N - most + w - 1) / w * w;
    std::vector<double> A(static_cast<std::size_t>(M) + 1, 0.0);
    const double firstTries = c * P / clean;
    for (std::int64_t n = 1; n <= M; ++n) {
        const std::int64_t m = std::min(w - 1, n - 1);
        double sum = firstTries, chance = 1.0; // chance: (1 - P)^(r - 1)
        for (std::int64_t r = 1; r <= m; ++r) {
            sum += chance * P * (static_cast<double>(r) + c + A[static_cast<std::size_t>(n - r)]);
            chance *= clean;
        }
        sum += chance * (n <= w ? static_cast<double>(n) : c + A[static_cast<std::size_t>(n - w)]);
        A[static_cast<std::size_t>(n)] = sum;
    }
    if (M == N)
        return A[static_cast<std::size_t>(N)];
    // The rest in whole bursts' worth of blocks at the long-run steps per block.
    const double blocks =
        P > 0 ? (1.0 - std::pow(clean, static_cast<double>(w))) / P : static_cast<double>(w);
    const double burst =
        c / clean + blocks - static_cast<double>(w) * std::pow(clean, static_cast<double>(w - 1));
    return A[static_cast<std::size_t>(M)] + static_cast<double>(N - M) * burst / blocks;
}

TheoryValues WindowedGoBackNRun::theoryAt(std::int32_t k, std::int32_t p, std::int32_t h,
                                          std::int32_t N, std::int32_t window) {
    TheoryValues v = ClassicTheory::start(k, p);
    const double clean = 1.0 - v.P;
    const std::int64_t w = std::min<std::int64_t>(window, std::int64_t{h} + 1);
    // The w - 1 blocks sent behind a hit one are thrown away with it.
    v.Nres = ClassicTheory::retransmissionsResent(v.P, w - 1, N);
    v.steps = expectedSteps(v.P, h, w, N);
    const double W = static_cast<double>(w);
    const double blocks = v.P > 0 ? (1.0 - std::pow(clean, W)) / v.P : W;
    v.limit = blocks / ((h + 1.0) / clean + blocks - W * std::pow(clean, W - 1.0));
    ClassicTheory::finish(v, N);
    return v;
}

TheoryValues WindowedGoBackNRun::theory(std::int32_t k, std::int32_t p, std::int32_t h,
                                        std::int32_t N) {
    return theoryAt(k, p, h, N, kWindow.standard);
}

} // namespace ulvamir
