// One experiment-mode run that keeps no display state: only the counters and the draws.
//
// What the counters depend on. A normal step sends one new block per station; its error pass
// makes 2 (k + 5) draws (A then B at each position) when Nsent < N - h, none otherwise.
// Which direction ends up in error never changes Nres, Nsent or steps, so:
//  - In a clean step (no flag set) the only question is whether any of the pass's draws hits.
//    The draws are tested in any order until the first hit: the states of the pass are
//    s * a_i + c_i from the state s at the pass's start, independent of each other.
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
constexpr std::uint32_t kMultiplier = 22695477u;
constexpr std::uint32_t kIncrement = 1u;
// About this many draws between two looks at the cancel flag.
constexpr std::int64_t kDrawsPerChunk = std::int64_t{1} << 21;
} // namespace

CountingRun::Jump CountingRun::jumpOf(std::uint64_t draws) {
    // Square-and-multiply on the affine map x -> x * a + c (mod 2^32).
    Jump result; // identity
    Jump power{kMultiplier, kIncrement};
    while (draws != 0) {
        if (draws & 1u)
            result = Jump{result.mul * power.mul, result.add * power.mul + power.add};
        power = Jump{power.mul * power.mul, power.add * power.mul + power.add};
        draws >>= 1;
    }
    return result;
}

CountingRun::CountingRun(const RunParameters& params) : params_(params) {
    draws_ = 2 * (std::int64_t{params.k()} + 5);

    // r hits when r mod (p + 1) >= p - 7: in every span of p + 1 values the last
    // min(8, p + 1) do.
    const std::int64_t span = std::int64_t{params.p()} + 1;
    const std::int64_t first = std::max<std::int64_t>(params.p() - 7, 0);
    int count = 0;
    for (std::int64_t base = 0; base < RandomSource::kRange; base += span) {
        for (std::int64_t r = base + first; r < base + span && r < RandomSource::kRange; ++r) {
            hits_[static_cast<std::size_t>(r >> 6)] |= std::uint64_t{1} << (r & 63);
            ++count;
        }
    }
    canHit_ = count != 0;

    step_.reserve(static_cast<std::size_t>(draws_));
    Jump j;
    for (std::int64_t i = 0; i < draws_; ++i) {
        j = Jump{j.mul * kMultiplier, j.add * kMultiplier + kIncrement};
        step_.push_back(j);
    }
    pass_ = jumpOf(static_cast<std::uint64_t>(draws_));
    episode_ = jumpOf(static_cast<std::uint64_t>(draws_) * static_cast<std::uint64_t>(params.h()));
    chunk_ = std::max<std::int64_t>(kDrawsPerChunk / draws_, 1);
}

RunCounts CountingRun::run(std::uint32_t seed, const std::atomic<bool>* cancel,
                           std::atomic<std::int64_t>* blocksDone) const {
    const std::int64_t N = params_.N();
    const std::int64_t h = params_.h();
    // Blocks with an index below this one get an error pass (64-bit: N - h may overflow).
    const std::int64_t lastDrawing = canHit_ ? N - h : 0;

    std::uint32_t state = seed * kMultiplier + kIncrement; // seeding throws one value away
    std::int64_t sent = 0, steps = 0, episodes = 0;
    std::int64_t reported = 0;
    bool cancelled = false;

    const Jump* firstStep = step_.data();
    const Jump* lastStep = firstStep + step_.size();
    const std::uint64_t* table = hits_.data();

    while (sent < lastDrawing) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            break;
        }
        const std::int64_t chunkEnd = std::min(lastDrawing, sent + chunk_);
        while (sent < chunkEnd) {
            bool hit = false;
            for (const Jump* j = firstStep; j != lastStep; ++j) {
                const std::uint32_t r = (j->apply(state) >> 16) & 0x7FFFu;
                if ((table[r >> 6] >> (r & 63)) & 1u) {
                    hit = true;
                    break;
                }
            }
            if (!hit) {
                state = pass_.apply(state);
                ++sent;
                ++steps;
                continue;
            }
            // An episode from block `sent`: its h normal steps draw while below lastDrawing.
            const std::int64_t drawingSteps = std::min(h, lastDrawing - sent);
            state = drawingSteps == h ? episode_.apply(state)
                                      : jumpOf(static_cast<std::uint64_t>(drawingSteps) *
                                               static_cast<std::uint64_t>(draws_))
                                            .apply(state);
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
    counts.Nres = static_cast<std::int32_t>(episodes);
    counts.Nsent = static_cast<std::int32_t>(sent);
    counts.steps = steps;
    counts.cancelled = cancelled;
    return counts;
}

} // namespace ulvamir
