// One experiment-mode run that keeps no display state: only the counters and the draws.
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
// The loop looks at the cancel flag and reports progress once per chunk of blocks, a chunk
// being small enough to take about a millisecond however long the run is.
#include "CountingRun.h"

#include <algorithm>

#include "RandomSource.h"

namespace ulvamir {

namespace {
// About this many draws between two looks at the cancel flag.
constexpr std::int64_t kDrawsPerChunk = std::int64_t{1} << 21;
} // namespace

namespace {
std::unique_ptr<ProtocolRun> make(const RunParameters& params) {
    return std::make_unique<CountingRun>(params);
}
RunRefusal runsAlways(const RunParameters&) {
    return {}; // every episode delivers h blocks, so every run ends
}
} // namespace

const Protocol CountingRun::kProtocol{
    "blocking",
    "Блокировка (Ульвамир)",
    "blocking (this simulator)",
    "Nres",
    "(1 + (<i>h</i> − 1)<i>P</i>) / (1 + 2<i>hP</i>)",
    "эпизод: <i>h</i> новых блоков за 2<i>h</i> + 1 шагов; ошибка в любую сторону "
    "останавливает обе",
    make,
    Theory::at,
    runsAlways};

CountingRun::CountingRun(const RunParameters& params)
    : params_(params), pass_(params.p(), 2 * RunParameters::blockLength(params.k())),
      episode_(pass_.over(params.h())),
      chunk_(std::max<std::int64_t>(kDrawsPerChunk / pass_.draws(), 1)) {}

RunCounts CountingRun::run(std::uint32_t seed, const std::atomic<bool>* cancel,
                           std::atomic<std::int64_t>* blocksDone) const {
    const std::int64_t N = params_.N();
    const std::int64_t h = params_.h();
    // Blocks with an index below this one get an error pass (64-bit: N - h may overflow).
    const std::int64_t lastDrawing = pass_.canHit() ? N - h : 0;

    std::uint32_t state = RandomSource::seededState(seed);
    std::int64_t sent = 0, steps = 0, episodes = 0;
    std::int64_t reported = 0;
    bool cancelled = false;

    while (sent < lastDrawing) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            break;
        }
        const std::int64_t chunkEnd = std::min(lastDrawing, sent + chunk_);
        while (sent < chunkEnd) {
            if (!pass_.anyHit(state)) {
                state = pass_.after(state);
                ++sent;
                ++steps;
                continue;
            }
            // An episode from block `sent`: its h normal steps draw while below lastDrawing.
            const std::int64_t drawingSteps = std::min(h, lastDrawing - sent);
            state =
                drawingSteps == h ? episode_.apply(state) : pass_.over(drawingSteps).apply(state);
            sent += h;
            steps += 2 * h + 1;
            ++episodes;
        }
        if (blocksDone != nullptr) {
            blocksDone->fetch_add(sent - reported, std::memory_order_relaxed);
            reported = sent;
        }
    }
    if (!cancelled && sent < N) {
        // No draws any more: the remaining blocks are sent in clean steps.
        steps += N - sent;
        sent = N;
    }
    if (blocksDone != nullptr && sent != reported)
        blocksDone->fetch_add(sent - reported, std::memory_order_relaxed);

    RunCounts counts;
    counts.Nres = episodes;
    counts.Nsent = static_cast<std::int32_t>(sent);
    counts.steps = steps;
    counts.cancelled = cancelled;
    return counts;
}

} // namespace ulvamir
