// The one loop every protocol's run goes through: chunks, cancel, progress, final counts.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "RunCounts.h"

namespace ulvamir {

// A protocol supplies a step: a copyable state machine with
//   bool done() const;                         the run has delivered its last block
//   template <class Trace> void advance(Trace&); carries the run on
//   std::int64_t delivered() const;            blocks delivered so far, for progress
//   RunCounts counts() const;                  the counts so far
// The driver is compiled for each trace surface type: with NoTrace (the display-free run) a
// step may carry the run over several steps at once (jumping the generator over draws that
// change nothing), and no reporting is compiled in; with a TraceSurface a step is one step.
class RunDriver {
public:
    // About this many draws between two looks at the cancel flag: about a millisecond.
    static constexpr std::int64_t kDrawsPerChunk = std::int64_t{1} << 21;
    // The advances between two looks when one advance makes up to `draws` draws.
    static constexpr std::int64_t chunkFor(std::int64_t draws) {
        return std::max<std::int64_t>(kDrawsPerChunk / std::max<std::int64_t>(draws, 1), 1);
    }

    // Runs step to its end, or until *cancel becomes true (then the counts have cancelled =
    // true), adding the blocks delivered to *blocksDone after every chunk of advances.
    template <class Step, class Trace>
    static RunCounts run(Step step, Trace& trace, std::int64_t chunk,
                         const std::atomic<bool>* cancel, std::atomic<std::int64_t>* blocksDone) {
        std::int64_t reported = 0;
        bool cancelled = false;
        while (!step.done()) {
            for (std::int64_t i = 0; i < chunk && !step.done(); ++i)
                step.advance(trace);
            report(step.delivered(), reported, blocksDone);
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                cancelled = !step.done();
                break;
            }
        }
        report(step.delivered(), reported, blocksDone);
        RunCounts counts = step.counts();
        counts.cancelled = cancelled;
        return counts;
    }

private:
    static void report(std::int64_t delivered, std::int64_t& reported,
                       std::atomic<std::int64_t>* blocksDone) {
        if (blocksDone != nullptr && delivered != reported) {
            blocksDone->fetch_add(delivered - reported, std::memory_order_relaxed);
            reported = delivered;
        }
    }
};

} // namespace ulvamir
