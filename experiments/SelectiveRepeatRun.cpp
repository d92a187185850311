// Selective repeat on the simulator's channel: send on; resend only the errored blocks.
//
// The receiver keeps every good block (its buffer is large enough) and asks again only for
// the hit ones. The negative answer to the block of step t is in at step t + h + 1, and only
// one block went out at step t, so that step always carries the repetition: a block's
// transmissions fall on steps t, t + (h + 1), t + 2 (h + 1), ... until one gets through, and
// every other step carries a new block while there are any, else nothing.
//
// The exact expectation for a run of N blocks, each transmission hit with chance P1:
//  - T = N + retransmissions transmissions in all, E T = N / (1 - P1).
//  - Up to step S0, the one of the last new block, every step transmits. The hits of the last
//    m = min(N, h + 1) steps up to S0 do not depend on S0 (S0 is fixed by the hits before
//    them), so the transmissions after S0, G_i in each of those m "lanes", have mean
//    P1 / (1 - P1) each, and E S0 = E T - m P1 / (1 - P1).
//  - The run ends D steps after S0, D the largest of (G_i - 1)(h + 1) + i + 1 over the lanes
//    with G_i > 0 (i = h + 1 - m .. h, the lane of step S0 - h + i). With
//    d - 1 = a (h + 1) + b (0 <= b <= h), D < d exactly when every lane i < b has G_i <= a + 1
//    and every other lane G_i <= a, so with x = 1 - P1^(a+2), y = 1 - P1^(a+1) and n_b the
//    lanes below b: E D = sum_d P(D >= d) = sum_a sum_b (1 - x^n_b y^(m - n_b)).
//  - E steps = E S0 + E D. The textbook throughput 1 - P1 is its limit as N grows.
#include "SelectiveRepeatRun.h"

#include "ClassicTheory.h"
#include "NoTrace.h"
#include "RunDriver.h"
#include "SelectiveRepeatStep.h"
#include "SteppedRun.h"
#include "TranslatableText.h"

#include <cmath>
#include <vector>

namespace ulvamir {

namespace {

// E D of the comment above. For each a the inner sum over b is summed in closed form:
// the b <= i0 terms are (i0 + 1)(1 - y^m), and the others
//   sum_{j=1}^{m-1} (1 - x^j y^(m-j)) = (m - 1) - x^m y (1 - (y/x)^(m-1)) / (x - y),
// with x - y = P^(a+1) (1 - P) and y / x < 1: every factor lies in 0..1 or is exact, so
// nothing overflows or underflows to a wrong value however large m is (x^m may underflow to
// 0 only where the true value is below the double range). The terms fall like m P^(a+1);
// the sum stops once they no longer change it, after about log(m / 1e-17) / log(1 / P)
// terms, which the refusal of P close to 1 keeps below about 10^6.
double tailMean(double P, std::int64_t h, std::int64_t m) {
    if (P <= 0.0 || P >= 1.0 || m <= 0)
        return 0.0;
    const double lanesBelow = static_cast<double>(h + 1 - m); // i0: lanes start at b = i0
    const double M = static_cast<double>(m);
    const double clean = 1.0 - P;
    double sum = 0.0;
    double power = P; // P^(a+1)
    while (true) {
        const double lnY = std::log1p(-power);                       // ln y
        const double lnX = std::log1p(-power * P);                   // ln x
        const double gap = power * clean;                            // x - y
        const double lnRatio = std::log1p(-gap / (1.0 - power * P)); // ln (y / x)
        // b = 0 .. i0: no lane below b, the term is 1 - y^m.
        double term = (lanesBelow + 1.0) * -std::expm1(M * lnY);
        // b = i0 + j, j = 1 .. m - 1.
        if (m > 1)
            term += (M - 1.0) - std::exp(M * lnX + lnY) * -std::expm1((M - 1.0) * lnRatio) / gap;
        sum += term;
        if (M * power < 1e-17 * (sum + 1.0))
            break;
        power *= P;
    }
    return sum;
}
} // namespace

const Protocol SelectiveRepeatRun::kProtocol{
    "selective-repeat",
    ULVAMIR_TRANSLATABLE("Protocol", "Выборочный повтор"),
    "selective repeat",
    "retransmissions",
    "1 − <i>P</i><sub>1</sub>",
    ULVAMIR_TRANSLATABLE("Protocol",
                         "повторяется только искажённый блок; приёмник хранит остальные"),
    Protocol::make<SelectiveRepeatRun>,
    SelectiveRepeatRun::theory,
    ClassicRun::refusal<SelectiveRepeatRun::theory>};

namespace {

// The display-free run: one advance per step, the steps of one lane (step mod h + 1) carrying
// the repetitions of the blocks hit h + 1 steps before.
class FastStep {
public:
    FastStep(const ClassicRun& run, std::uint32_t seed)
        : run_(&run), state_(RandomSource::seededState(seed)), seed_(seed),
          N_(run.parameters().N()),
          due_(static_cast<std::size_t>(run.parameters().h()) + 1, Due::New) {
        if (!run.pass().canHit())
            sentNew_ = transmissions_ = lastDelivery_ = N_; // nothing is ever hit
    }

    bool done() const { return sentNew_ >= N_ && pending_ == 0; }
    std::int64_t delivered() const { return sentNew_ - pending_; }
    RunCounts counts() const {
        return {.Nres = transmissions_ - sentNew_,
                .Nsent = static_cast<std::int32_t>(delivered()),
                .steps = lastDelivery_};
    }

    void advance(NoTrace&) {
        const PassDraws& pass = run_->pass();
        ++step_;
        // due_[lane]: the step of this lane repeats a block hit h + 1 steps ago.
        Due& repeat = due_[lane_];
        if (++lane_ == due_.size())
            lane_ = 0;
        if (repeat == Due::Repeat)
            --pending_;
        else if (sentNew_ < N_)
            ++sentNew_;
        else
            return; // nothing to send: wait for the answers still out
        ++transmissions_;
        repeat = pass.anyHit(state_) ? Due::Repeat : Due::New;
        state_ = pass.after(state_);
        if (repeat == Due::New) {
            lastDelivery_ = step_;
            streak_ = 0;
        } else {
            ++pending_;
            // A run that never ends delivers nothing from some step on.
            if (++streak_ == run_->streakLimit())
                run_->endless(seed_);
        }
    }

private:
    // Not a character type, so that a store to a lane cannot alias the counters.
    enum class Due : std::uint8_t { New, Repeat };

    const ClassicRun* run_;
    std::uint32_t state_, seed_;
    std::int64_t N_;
    std::vector<Due> due_;
    std::size_t lane_ = 0;
    std::int64_t step_ = 0, sentNew_ = 0, pending_ = 0, transmissions_ = 0, lastDelivery_ = 0,
                 streak_ = 0;
};

} // namespace

RunCounts SelectiveRepeatRun::run(const RunChannel& channel, const std::atomic<bool>* cancel,
                                  std::atomic<std::int64_t>* blocksDone) const {
    NoTrace none;
    if (channel.losses)
        return RunDriver::run(SelectiveRepeatStep(*this, channel), none, chunk_, cancel,
                              blocksDone);
    return RunDriver::run(FastStep(*this, channel.seed), none, chunk_, cancel, blocksDone);
}

std::unique_ptr<TracedRun> SelectiveRepeatRun::traced(const RunChannel& channel) const {
    return std::make_unique<SteppedRun<SelectiveRepeatStep>>(channel,
                                                             SelectiveRepeatStep(*this, channel));
}

TheoryValues SelectiveRepeatRun::theory(std::int32_t k, std::int32_t p, std::int32_t h,
                                        std::int32_t N) {
    TheoryValues v = ClassicTheory::start(k, p);
    const double n = N, clean = 1.0 - v.P;
    const std::int64_t m = std::min<std::int64_t>(N, std::int64_t{h} + 1);
    v.Nres = N == 0 ? 0.0 : n * v.P / clean;
    v.steps = N == 0 ? 0.0 : n / clean - static_cast<double>(m) * v.P / clean + tailMean(v.P, h, m);
    v.limit = clean;
    ClassicTheory::finish(v, N);
    return v;
}

} // namespace ulvamir
