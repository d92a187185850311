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

namespace ulvamir {

namespace {
std::unique_ptr<ProtocolRun> make(const RunParameters& params) {
    return std::make_unique<GoBackNRun>(params);
}
} // namespace

const Protocol GoBackNRun::kProtocol{
    "go-back-n",
    "Возврат на N",
    "go-back-N",
    "retransmissions",
    "(1 − <i>P</i><sub>1</sub>) / (1 + <i>h</i>·<i>P</i><sub>1</sub>)",
    "передача идёт без пауз; ошибка стоит <i>h</i> + 1 шагов: блок с ошибкой и <i>h</i> "
    "посланных за ним блоков повторяются",
    make,
    GoBackNRun::theory,
    ClassicRun::refusal<GoBackNRun::theory>};

GoBackNRun::GoBackNRun(const RunParameters& params)
    : ClassicRun(params, kProtocol), wasted_(pass_.over(params.h())) {}

RunCounts GoBackNRun::run(std::uint32_t seed, const std::atomic<bool>* cancel,
                          std::atomic<std::int64_t>* blocksDone) const {
    const std::int64_t N = params_.N();
    const std::int64_t h = params_.h();
    RunCounts counts;
    Watch watch{cancel, blocksDone};
    std::int64_t delivered = 0, transmissions = 0, steps = 0, streak = 0;
    if (!pass_.canHit()) {
        delivered = transmissions = steps = N;
    } else {
        std::uint32_t state = RandomSource::seededState(seed);
        while (delivered < N) {
            for (std::int64_t i = 0; i < chunk_ && delivered < N; ++i) {
                const bool hit = pass_.anyHit(state);
                state = pass_.after(state);
                ++transmissions;
                if (!hit) {
                    ++delivered;
                    ++steps;
                    streak = 0;
                    continue;
                }
                // The same block again: its retries may have entered a cycle that always hits.
                if (++streak == streakLimit_)
                    endless(seed);
                // The blocks sent while the negative answer travels, then back to this one.
                const std::int64_t sent = std::min(h, N - 1 - delivered);
                state = (sent == h ? wasted_ : pass_.over(sent)).apply(state);
                transmissions += sent;
                steps += h + 1;
            }
            if (watch.look(delivered)) {
                counts.cancelled = true;
                break;
            }
        }
    }
    watch.look(delivered);
    counts.Nres = transmissions - delivered;
    counts.Nsent = static_cast<std::int32_t>(delivered);
    counts.steps = steps;
    return counts;
}

TheoryValues GoBackNRun::theory(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N) {
    TheoryValues v = base(k, p, N);
    const double n = N, clean = 1.0 - v.P;
    // sum_{m=0}^{N-1} min(h, m): the blocks that follow each block, up to h.
    const double H = h, last = n - 1.0;
    const double following =
        N == 0 ? 0.0 : (last <= H ? last * n / 2.0 : H * (H + 1.0) / 2.0 + H * (last - H));
    v.Nres = N == 0 ? 0.0 : v.P / clean * (n + following);
    v.steps = N == 0 ? 0.0 : n * (1.0 + H * v.P) / clean;
    v.limit = clean / (1.0 + H * v.P);
    finish(v, N);
    return v;
}

} // namespace ulvamir
