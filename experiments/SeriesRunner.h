// Runs a series on a pool of threads; results are identical whatever the pool's size.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SeriesPlan.h"
#include "SeriesResult.h"

namespace ulvamir {

// start() returns at once; J worker threads take runs (point, run index) in order. A point
// is finished when all its runs are; it is handed out through takeFinished() once every
// point before it is finished too, so the reader gets the points in point order. Nothing a
// worker does waits for the reader: the reader polls progress() and takeFinished() (brief
// lock) whenever it likes, for example when the notifier fired. cancel() makes every worker
// stop within 100 ms, also inside a long run; points finished before stay available. The
// destructor cancels and joins.
//
// Memory stays bounded whatever the series' size: workers keep at most kWindow points in
// progress (a worker that would start a run further ahead of the oldest unfinished point
// waits for it; see also setPacedByReader), and a point taken by takeFinished() is no
// longer held unless results are kept (setKeepResults, on by default for results()).
//
// An exception on a worker (for example std::bad_alloc) ends the series: the message is kept
// for failure(), every other worker stops as for cancel(), and the process goes on.
class SeriesRunner {
public:
    struct Progress {
        std::int64_t runsDone = 0, runsTotal = 0;
        std::int64_t blocksDone = 0, blocksTotal = 0; // new blocks, over all runs
        std::int64_t pointsDone = 0, pointsTotal = 0;
    };

    static constexpr std::int64_t kWindow = 4096;

    // Throws ParameterError when a point lies outside the run limits (SeriesOptions::check
    // refuses such a plan first, with a message naming the option). jobs 0: one per core.
    SeriesRunner(SeriesPlan plan, unsigned jobs);
    ~SeriesRunner();
    SeriesRunner(const SeriesRunner&) = delete;
    SeriesRunner& operator=(const SeriesRunner&) = delete;

    // Called on a worker thread after a point finishes and when the series ends; it must only
    // schedule work (for example post a queued call). Set before start().
    void setNotifier(std::function<void()> notify);
    // Whether results() keeps every point (default true). A reader that takes the points as
    // they come turns it off so that nothing is held twice. Set before start().
    void setKeepResults(bool keep);
    // Hands each point, as it would go to takeFinished(), to sink instead: in point order, on
    // the worker that finishes it, under the runner's lock (so calls never overlap; the
    // sink must only store the point, for example in a PointStore a window reads). A window
    // then never falls behind by holding points of its own to take: however long it is busy,
    // each point is held once. What the sink throws fails the series. Set before start().
    void setSink(std::function<void(PointResult&&)> sink);
    // Whether workers also wait for the reader (default false): the points finished but not
    // yet taken then count against kWindow, so memory stays bounded however slowly the reader
    // takes them. For a reader that only writes them out; a window must leave it off, since
    // its workers would then wait for it. Set before start().
    void setPacedByReader(bool paced);
    // Called on a worker before each run with the point's index and the run's index; what it
    // throws fails the series as any worker exception does. For tests. Set before start().
    void setRunHook(std::function<void(std::int64_t point, std::int64_t run)> hook);

    // Starts the workers. Throws std::logic_error, starting nothing, when both a sink and
    // pacing by the reader are set: the reader would never get a point to take.
    void start();
    void cancel();
    // Blocks until every worker has returned (after the end or a cancel).
    void wait();

    bool done() const;      // every worker has returned
    bool cancelled() const; // by cancel() or by a failure
    // Why the series failed ("the series failed: std::bad_alloc"); nothing when it did not.
    std::optional<std::string> failure() const;
    Progress progress() const;

    // Points handed out since the last call, in point order; at most `most` of them, the
    // rest left for the next call (a reader that moves them on batch by batch never holds
    // them twice).
    std::vector<PointResult> takeFinished(std::size_t most = SIZE_MAX);
    // Every point handed out so far, in point order (after wait(), every point finished
    // before the end or cancel that has no unfinished point before it); empty when results
    // are not kept.
    std::vector<PointResult> results() const;

    // Convenience: runs the whole series on the calling thread's behalf and returns the
    // points in point order; stops early when *cancel becomes true. Throws std::runtime_error
    // with failure() when the series failed.
    static std::vector<PointResult> run(const SeriesPlan& plan, unsigned jobs,
                                        const std::atomic<bool>* cancel = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ulvamir
