// Stop-and-wait on the simulator's channel: one block, then wait for its answer.
//
// The transmitter sends a block at step t and sends nothing until the answer is in at step
// t + h + 1; then it sends the next block, or the same one again after a negative answer. So
// every transmission takes h + 1 steps, and the run, ending with the delivery of the last
// block, takes (h + 1) T - h steps for T transmissions. Each transmission is hit
// independently with chance P1, so E T = N / (1 - P1), exactly, for every N:
// steps = (h + 1) N / (1 - P1) - h, retransmissions = N P1 / (1 - P1).
#include "StopAndWaitRun.h"

namespace ulvamir {

namespace {
std::unique_ptr<ProtocolRun> make(const RunParameters& params) {
    return std::make_unique<StopAndWaitRun>(params);
}
} // namespace

const Protocol StopAndWaitRun::kProtocol{
    "stop-and-wait",
    "Остановка и ожидание",
    "stop-and-wait",
    "retransmissions",
    "(1 − <i>P</i><sub>1</sub>) / (<i>h</i> + 1)",
    "каждая передача ждёт ответа <i>h</i> шагов; при ошибке блок посылается снова",
    make,
    StopAndWaitRun::theory,
    ClassicRun::refusal<StopAndWaitRun::theory>};

RunCounts StopAndWaitRun::run(std::uint32_t seed, const std::atomic<bool>* cancel,
                              std::atomic<std::int64_t>* blocksDone) const {
    const std::int64_t N = params_.N();
    const std::int64_t h = params_.h();
    RunCounts counts;
    Watch watch{cancel, blocksDone};
    std::int64_t delivered = 0, transmissions = 0, streak = 0;
    if (!pass_.canHit()) {
        delivered = transmissions = N;
    } else {
        std::uint32_t state = RandomSource::seededState(seed);
        while (delivered < N) {
            for (std::int64_t i = 0; i < chunk_ && delivered < N; ++i) {
                if (!pass_.anyHit(state)) {
                    ++delivered;
                    streak = 0;
                } else if (++streak == streakLimit_) {
                    endless(seed);
                }
                state = pass_.after(state);
                ++transmissions;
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
    counts.steps = transmissions == 0 ? 0 : (h + 1) * transmissions - h;
    return counts;
}

TheoryValues StopAndWaitRun::theory(std::int32_t k, std::int32_t p, std::int32_t h,
                                    std::int32_t N) {
    TheoryValues v = base(k, p, N);
    const double n = N, clean = 1.0 - v.P;
    v.Nres = N == 0 ? 0.0 : n * v.P / clean;
    v.steps = N == 0 ? 0.0 : (h + 1.0) * n / clean - h;
    v.limit = clean / (h + 1.0);
    finish(v, N);
    return v;
}

} // namespace ulvamir
