// Runs a series on a pool of threads; results are identical whatever the pool's size.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "SeriesResult.h"
#include "SeriesPlan.h"

namespace ulvamir {

// start() returns at once; J worker threads take runs (point, run index) in order. A point
// is finished when all its runs are; its PointResult then becomes available through
// takeFinished(). Nothing a worker does waits for the reader: the reader polls progress()
// and takeFinished() (brief lock) whenever it likes, for example when the notifier fired.
// cancel() makes every worker stop within 100 ms, also inside a long run; points finished
// before stay available. The destructor cancels and joins.
class SeriesRunner {
public:
    struct Progress {
        std::int64_t runsDone = 0, runsTotal = 0;
        std::int64_t blocksDone = 0, blocksTotal = 0; // new blocks, over all runs
        std::int64_t pointsDone = 0, pointsTotal = 0;
    };

    // Throws ParameterError when a point lies outside the run limits (SeriesOptions::check
    // refuses such a plan first, with a message naming the option). jobs 0: one per core.
    SeriesRunner(SeriesPlan plan, unsigned jobs);
    ~SeriesRunner();
    SeriesRunner(const SeriesRunner&) = delete;
    SeriesRunner& operator=(const SeriesRunner&) = delete;

    // Called on a worker thread after a point finishes and when the series ends; it must only
    // schedule work (for example post a queued call). Set before start().
    void setNotifier(std::function<void()> notify);

    void start();
    void cancel();
    // Blocks until every worker has returned (after the end or a cancel).
    void wait();

    bool done() const; // every worker has returned
    bool cancelled() const;
    Progress progress() const;

    // Points finished since the last call, in the order they finished.
    std::vector<PointResult> takeFinished();
    // Every finished point in point order (after wait()).
    std::vector<PointResult> results() const;

    // Convenience: runs the whole series on the calling thread's behalf and returns the
    // points in point order; stops early when *cancel becomes true.
    static std::vector<PointResult> run(const SeriesPlan& plan, unsigned jobs,
                                        const std::atomic<bool>* cancel = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ulvamir
