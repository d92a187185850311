// Runs a series on a pool of threads; results are identical whatever the pool's size.
//
// The runs of the series are numbered point by point (run i of point n is number
// n * R + i); workers take the next number from an atomic counter, so runs start in order
// and a worker usually stays on one point and keeps its CountingRun. Each run's counts are
// stored by index; the worker that completes a point's last run (the point's countdown
// reaching zero, with acquire-release ordering so it sees every other worker's counts)
// summarizes the point in run order. Nothing depends on which thread ran what, so the
// results are the same bytes for every pool size and scheduling.
#include "SeriesRunner.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "Protocol.h"

namespace ulvamir {

struct SeriesRunner::Impl {
    SeriesPlan plan;
    std::vector<SeriesPoint> points;
    unsigned jobs = 1;
    std::function<void()> notify;

    std::vector<PointResult> slots;                         // per point; perRun filled by index
    std::unique_ptr<std::atomic<std::int64_t>[]> remaining; // runs still to do per point

    std::atomic<std::int64_t> nextRun{0};
    std::atomic<std::int64_t> runsDone{0};
    std::atomic<std::int64_t> blocksDone{0};
    std::atomic<std::int64_t> pointsDone{0};
    std::atomic<bool> cancelFlag{false};
    std::atomic<unsigned> active{0};
    std::atomic<bool> allReturned{false};
    std::int64_t blocksTotal = 0;

    mutable std::mutex finishedMutex;
    std::vector<std::int64_t> finishedOrder; // point indices, in the order they finished
    std::size_t taken = 0;                   // finishedOrder[0..taken) were handed out
    std::vector<bool> finished;

    std::mutex threadsMutex;
    std::vector<std::thread> threads;
    bool started = false;

    void work();
};

void SeriesRunner::Impl::work() {
    const std::int64_t runs = plan.runs;
    const std::int64_t total = static_cast<std::int64_t>(points.size()) * runs;
    std::unique_ptr<ProtocolRun> counting;
    std::int64_t countingPoint = -1;
    while (!cancelFlag.load(std::memory_order_relaxed)) {
        const std::int64_t number = nextRun.fetch_add(1, std::memory_order_relaxed);
        if (number >= total)
            break;
        const std::int64_t pointIndex = number / runs;
        const std::int64_t run = number % runs;
        if (pointIndex != countingPoint) {
            const SeriesPoint& point = points[static_cast<std::size_t>(pointIndex)];
            counting = point.protocol->makeRun(point.parameters());
            countingPoint = pointIndex;
        }
        const RunCounts counts = counting->run(plan.seedOfRun(run), &cancelFlag, &blocksDone);
        if (counts.cancelled)
            break;
        PointResult& slot = slots[static_cast<std::size_t>(pointIndex)];
        slot.perRun[static_cast<std::size_t>(run)] = counts;
        runsDone.fetch_add(1, std::memory_order_relaxed);
        if (remaining[static_cast<std::size_t>(pointIndex)].fetch_sub(
                1, std::memory_order_acq_rel) != 1)
            continue;
        slot.summarize();
        {
            std::lock_guard lock(finishedMutex);
            finished[static_cast<std::size_t>(pointIndex)] = true;
            finishedOrder.push_back(pointIndex);
        }
        pointsDone.fetch_add(1, std::memory_order_relaxed);
        if (notify)
            notify();
    }
    if (active.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        allReturned.store(true, std::memory_order_release);
        if (notify)
            notify();
    }
}

SeriesRunner::SeriesRunner(SeriesPlan plan, unsigned jobs) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.plan = std::move(plan);
    if (d.plan.runs < 1)
        d.plan.runs = 1;
    d.points = d.plan.points();
    d.jobs = jobs != 0 ? jobs : std::max(1u, std::thread::hardware_concurrency());
    d.slots.resize(d.points.size());
    d.remaining = std::make_unique<std::atomic<std::int64_t>[]>(d.points.size());
    d.finished.assign(d.points.size(), false);
    for (std::size_t i = 0; i < d.points.size(); ++i) {
        PointResult& slot = d.slots[i];
        slot.index = static_cast<std::int64_t>(i);
        slot.point = d.points[i];
        slot.runs = d.plan.runs;
        slot.seed = d.plan.seed;
        slot.perRun.resize(static_cast<std::size_t>(d.plan.runs));
        d.remaining[i].store(d.plan.runs, std::memory_order_relaxed);
        d.points[i].parameters(); // refuses a point outside the run limits here, not on a worker
        d.blocksTotal += static_cast<std::int64_t>(d.points[i].N) * d.plan.runs;
    }
}

SeriesRunner::~SeriesRunner() {
    cancel();
    wait();
}

void SeriesRunner::setNotifier(std::function<void()> notify) {
    impl_->notify = std::move(notify);
}

void SeriesRunner::start() {
    Impl& d = *impl_;
    std::lock_guard lock(d.threadsMutex);
    if (d.started)
        return;
    d.started = true;
    const std::int64_t total = d.plan.totalRuns();
    const auto count =
        static_cast<unsigned>(std::max<std::int64_t>(1, std::min<std::int64_t>(d.jobs, total)));
    d.active.store(count);
    d.threads.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        d.threads.emplace_back([&d] { d.work(); });
}

void SeriesRunner::cancel() {
    impl_->cancelFlag.store(true);
}

void SeriesRunner::wait() {
    Impl& d = *impl_;
    std::lock_guard lock(d.threadsMutex);
    for (std::thread& t : d.threads)
        if (t.joinable())
            t.join();
}

bool SeriesRunner::done() const {
    return impl_->allReturned.load(std::memory_order_acquire);
}

bool SeriesRunner::cancelled() const {
    return impl_->cancelFlag.load();
}

SeriesRunner::Progress SeriesRunner::progress() const {
    const Impl& d = *impl_;
    Progress p;
    p.runsDone = d.runsDone.load(std::memory_order_relaxed);
    p.runsTotal = d.plan.totalRuns();
    p.blocksDone = d.blocksDone.load(std::memory_order_relaxed);
    p.blocksTotal = d.blocksTotal;
    p.pointsDone = d.pointsDone.load(std::memory_order_relaxed);
    p.pointsTotal = static_cast<std::int64_t>(d.points.size());
    return p;
}

std::vector<PointResult> SeriesRunner::takeFinished() {
    Impl& d = *impl_;
    std::vector<PointResult> out;
    std::lock_guard lock(d.finishedMutex);
    for (; d.taken < d.finishedOrder.size(); ++d.taken)
        out.push_back(d.slots[static_cast<std::size_t>(d.finishedOrder[d.taken])]);
    return out;
}

std::vector<PointResult> SeriesRunner::results() const {
    const Impl& d = *impl_;
    std::vector<PointResult> out;
    std::lock_guard lock(d.finishedMutex);
    for (std::size_t i = 0; i < d.slots.size(); ++i)
        if (d.finished[i])
            out.push_back(d.slots[i]);
    return out;
}

std::vector<PointResult> SeriesRunner::run(const SeriesPlan& plan, unsigned jobs,
                                           const std::atomic<bool>* cancel) {
    SeriesRunner runner(plan, jobs);
    runner.start();
    while (!runner.done()) {
        if (cancel != nullptr && cancel->load()) {
            runner.cancel();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    runner.wait();
    return runner.results();
}

} // namespace ulvamir
