// Runs a series on a pool of threads; results are identical whatever the pool's size.
//
// The runs of the series are numbered point by point (run i of point n is number
// n * R + i); workers take the next number from an atomic counter, so runs start in order
// and a worker usually stays on one point and keeps its protocol run. Each run's counts are
// stored by index; the worker that completes a point's last run (the point's countdown
// reaching zero, with acquire-release ordering so it sees every other worker's counts)
// summarizes the point in run order. Nothing depends on which thread ran what, so the
// results are the same bytes for every pool size and scheduling.
//
// Points in progress live in a ring of kWindow slots: point n in slot n % kWindow while
// oldest <= n < oldest + kWindow, where oldest is the first point not finished. When the
// oldest point finishes, it and the finished points after it leave the ring in point order
// for the reader, and each freed slot is prepared for the point kWindow further on before
// oldest moves (a release store; a worker reads oldest with acquire before touching a slot,
// so it sees the slot prepared). A worker whose run lies beyond the ring waits until oldest
// moves far enough; every point before it has its runs taken already, so that wait ends.
// Paced by the reader, the ring is counted from the first point the reader has not taken
// (never after oldest), which the reader moves, also with a release store, as it takes.
#include "SeriesRunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

#include "Protocol.h"

namespace ulvamir {

namespace {

// Whether every value of the plan's k, N, p and h lists is within the run limits, each list's
// values checked alongside one value of each other list.
bool everyValueValid(const SeriesPlan& plan) {
    if (plan.k.empty() || plan.N.empty() || plan.p.empty() || plan.h.empty())
        return true; // no points
    const std::size_t most = std::max({plan.k.size(), plan.N.size(), plan.p.size(), plan.h.size()});
    const auto at = [](const std::vector<std::int32_t>& list, std::size_t i) {
        return list[std::min(i, list.size() - 1)];
    };
    try {
        for (std::size_t i = 0; i < most; ++i)
            RunParameters::validate(at(plan.N, i), at(plan.k, i), at(plan.p, i), at(plan.h, i));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace

struct SeriesRunner::Impl {
    struct Slot {
        PointResult result;
        std::atomic<std::int64_t> remaining{0}; // runs still to do
        bool finished = false;                  // under mutex
    };

    SeriesPlan plan;
    std::int64_t pointCount = 0;
    std::int64_t window = 0; // slots in the ring: min(kWindow, pointCount)
    unsigned jobs = 1;
    std::function<void()> notify;
    std::function<void(std::int64_t, std::int64_t)> hook;
    std::function<void(PointResult&&)> sink;
    bool keep = true;
    bool paced = false;

    std::unique_ptr<Slot[]> ring;
    std::atomic<std::int64_t> oldest{0};  // first point not finished (nor handed out)
    std::atomic<std::int64_t> untaken{0}; // first point not taken by the reader

    std::atomic<std::int64_t> nextRun{0};
    std::atomic<std::int64_t> runsDone{0};
    std::atomic<std::int64_t> blocksDone{0};
    std::atomic<std::int64_t> pointsDone{0};
    std::atomic<bool> cancelFlag{false};
    std::atomic<unsigned> active{0};
    std::atomic<bool> allReturned{false};
    std::int64_t blocksTotal = 0;

    mutable std::mutex mutex;
    std::condition_variable moved; // oldest moved, or the series ends
    std::deque<PointResult> ready; // handed out, not yet taken (freed as taken)
    std::vector<PointResult> kept; // every point handed out, when keep
    std::optional<std::string> failed;

    std::mutex threadsMutex;
    std::vector<std::thread> threads;
    bool started = false;

    void prepare(std::int64_t point);
    void handOut(Slot& slot);
    void finishPoint(std::int64_t point);
    void fail(const std::string& message);
    void failLocked(const std::string& message);
    void workerReturned();
    void work();
    void runs(std::int64_t& current);
};

// Readies the slot of point for its runs.
void SeriesRunner::Impl::prepare(std::int64_t point) {
    Slot& slot = ring[static_cast<std::size_t>(point % window)];
    PointResult& r = slot.result;
    r = PointResult{};
    r.index = point;
    r.point = plan.point(point);
    r.runs = plan.runs;
    r.seed = plan.seed;
    r.perRun.assign(static_cast<std::size_t>(plan.runs), RunCounts{});
    slot.finished = false;
    slot.remaining.store(plan.runs, std::memory_order_relaxed);
}

// Moves a finished slot's point to the reader (under mutex).
void SeriesRunner::Impl::handOut(Slot& slot) {
    slot.finished = false;
    if (keep)
        kept.push_back(slot.result);
    if (!sink) {
        ready.push_back(std::move(slot.result));
        return;
    }
    try {
        sink(std::move(slot.result));
    } catch (const std::exception& e) {
        failLocked(std::string("the series failed: ") + e.what());
    }
}

void SeriesRunner::Impl::finishPoint(std::int64_t point) {
    {
        std::lock_guard lock(mutex);
        ring[static_cast<std::size_t>(point % window)].finished = true;
        std::int64_t first = oldest.load(std::memory_order_relaxed);
        bool advanced = false;
        while (first < pointCount) {
            Slot& slot = ring[static_cast<std::size_t>(first % window)];
            if (!slot.finished)
                break;
            handOut(slot);
            if (first + window < pointCount)
                prepare(first + window);
            ++first;
            advanced = true;
        }
        if (advanced) {
            oldest.store(first, std::memory_order_release);
            moved.notify_all();
        }
    }
    pointsDone.fetch_add(1, std::memory_order_relaxed);
    if (notify)
        notify();
}

void SeriesRunner::Impl::fail(const std::string& message) {
    std::lock_guard lock(mutex);
    failLocked(message);
}

void SeriesRunner::Impl::failLocked(const std::string& message) {
    if (!failed)
        failed = message;
    cancelFlag.store(true);
    moved.notify_all();
}

void SeriesRunner::Impl::workerReturned() {
    if (active.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    {
        // After a cancel or failure: the points that did finish, after an unfinished one,
        // are handed out too, still in point order.
        std::lock_guard lock(mutex);
        const std::int64_t first = oldest.load(std::memory_order_relaxed);
        for (std::int64_t n = first; n < std::min(pointCount, first + window); ++n) {
            Slot& slot = ring[static_cast<std::size_t>(n % window)];
            if (slot.finished)
                handOut(slot);
        }
    }
    allReturned.store(true, std::memory_order_release);
    if (notify)
        notify();
}

// current: the point whose run is under way, for a message when the run fails.
void SeriesRunner::Impl::runs(std::int64_t& current) {
    const std::int64_t runs = plan.runs;
    const std::int64_t total = pointCount * runs;
    std::unique_ptr<ProtocolRun> counting;
    std::int64_t countingPoint = -1;
    while (!cancelFlag.load(std::memory_order_relaxed)) {
        const std::int64_t number = nextRun.fetch_add(1, std::memory_order_relaxed);
        if (number >= total)
            break;
        const std::int64_t pointIndex = number / runs;
        const std::int64_t run = number % runs;
        const auto base = [this] {
            return paced ? untaken.load(std::memory_order_acquire)
                         : oldest.load(std::memory_order_acquire);
        };
        if (pointIndex >= base() + window) {
            std::unique_lock lock(mutex);
            moved.wait(lock, [&] { return pointIndex < base() + window || cancelFlag.load(); });
            if (cancelFlag.load())
                break;
        }
        Slot& slot = ring[static_cast<std::size_t>(pointIndex % window)];
        current = pointIndex;
        if (pointIndex != countingPoint) {
            const SeriesPoint& point = slot.result.point;
            counting = point.protocol->runAt(point.parameters(), point.values);
            countingPoint = pointIndex;
        }
        if (hook)
            hook(pointIndex, run);
        const RunCounts counts =
            counting->run(RunChannel{plan.seedOfRun(run), plan.losses}, &cancelFlag, &blocksDone);
        if (counts.cancelled)
            break;
        slot.result.perRun[static_cast<std::size_t>(run)] = counts;
        runsDone.fetch_add(1, std::memory_order_relaxed);
        if (slot.remaining.fetch_sub(1, std::memory_order_acq_rel) != 1)
            continue;
        slot.result.summarize();
        finishPoint(pointIndex);
    }
}

void SeriesRunner::Impl::work() {
    std::int64_t current = -1;
    try {
        runs(current);
    } catch (const std::bad_alloc&) {
        std::string where;
        if (current >= 0) {
            const SeriesPoint point = plan.point(current);
            where = " at the point k = " + std::to_string(point.k) +
                    ", p = " + std::to_string(point.p) + ", h = " + std::to_string(point.h) +
                    ", N = " + std::to_string(point.N) + " (" + std::string(point.protocol->id) +
                    ")";
        }
        fail("the series failed: out of memory" + where);
    } catch (const std::exception& e) {
        fail(std::string("the series failed: ") + e.what());
    } catch (...) {
        fail("the series failed on a worker");
    }
    workerReturned();
}

SeriesRunner::SeriesRunner(SeriesPlan plan, unsigned jobs) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.plan = std::move(plan);
    if (d.plan.runs < 1)
        d.plan.runs = 1;
    d.pointCount = d.plan.pointCount();
    d.jobs = jobs != 0 ? jobs : std::max(1u, std::thread::hardware_concurrency());
    // A point outside the run limits is refused here, not on a worker. k, N, p and h are
    // each checked on their own, so checking every value of every list checks every point,
    // without walking all the points on the caller's thread (the lab's window thread); only
    // when a value fails are the points walked, so that the first point in the series' order
    // is the one refused.
    if (!everyValueValid(d.plan))
        for (std::int64_t i = 0; i < d.pointCount; ++i)
            d.plan.point(i).parameters();
    // The blocks to send: a protocol's points take every value of N equally often.
    std::int64_t sumN = 0;
    for (const std::int32_t N : d.plan.N)
        sumN += N;
    if (!d.plan.N.empty())
        for (const Protocol* protocol : d.plan.protocols) {
            std::int64_t perN =
                static_cast<std::int64_t>(d.plan.k.size() * d.plan.p.size() * d.plan.h.size());
            for (const ProtocolParameter& parameter : protocol->parameters)
                perN *= static_cast<std::int64_t>(d.plan.listOf(parameter).size());
            d.blocksTotal += perN * sumN * d.plan.runs;
        }
    d.window = std::max<std::int64_t>(1, std::min(kWindow, d.pointCount));
    d.ring = std::make_unique<Impl::Slot[]>(static_cast<std::size_t>(d.window));
    for (std::int64_t i = 0; i < std::min(d.window, d.pointCount); ++i)
        d.prepare(i);
}

SeriesRunner::~SeriesRunner() {
    cancel();
    wait();
}

void SeriesRunner::setNotifier(std::function<void()> notify) {
    impl_->notify = std::move(notify);
}

void SeriesRunner::setSink(std::function<void(PointResult&&)> sink) {
    impl_->sink = std::move(sink);
}

void SeriesRunner::setKeepResults(bool keep) {
    impl_->keep = keep;
}

void SeriesRunner::setPacedByReader(bool paced) {
    impl_->paced = paced;
}

void SeriesRunner::setRunHook(std::function<void(std::int64_t point, std::int64_t run)> hook) {
    impl_->hook = std::move(hook);
}

void SeriesRunner::start() {
    Impl& d = *impl_;
    std::lock_guard lock(d.threadsMutex);
    if (d.started)
        return;
    // A sink takes every point, so takeFinished() never has one to take: workers paced by
    // that reader would wait for it forever once kWindow points are out.
    if (d.paced && d.sink)
        throw std::logic_error("a series runner cannot be paced by its reader and hand its "
                               "points to a sink: the reader would never take a point");
    d.started = true;
    const std::int64_t total = d.plan.totalRuns();
    const auto count =
        static_cast<unsigned>(std::max<std::int64_t>(1, std::min<std::int64_t>(d.jobs, total)));
    d.active.store(count);
    d.threads.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        try {
            d.threads.emplace_back([&d] { d.work(); });
        } catch (const std::exception& e) {
            // No thread for the rest: the series fails, and the workers started end it.
            d.fail(std::string("the series failed: cannot start a worker thread: ") + e.what());
            for (unsigned missing = i; missing < count; ++missing)
                d.workerReturned();
            break;
        }
    }
}

void SeriesRunner::cancel() {
    Impl& d = *impl_;
    std::lock_guard lock(d.mutex);
    d.cancelFlag.store(true);
    d.moved.notify_all();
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

std::optional<std::string> SeriesRunner::failure() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->failed;
}

SeriesRunner::Progress SeriesRunner::progress() const {
    const Impl& d = *impl_;
    Progress p;
    p.runsDone = d.runsDone.load(std::memory_order_relaxed);
    p.runsTotal = d.plan.totalRuns();
    p.blocksDone = d.blocksDone.load(std::memory_order_relaxed);
    p.blocksTotal = d.blocksTotal;
    p.pointsDone = d.pointsDone.load(std::memory_order_relaxed);
    p.pointsTotal = d.pointCount;
    return p;
}

std::vector<PointResult> SeriesRunner::takeFinished(std::size_t most) {
    Impl& d = *impl_;
    std::vector<PointResult> out;
    std::lock_guard lock(d.mutex);
    out.reserve(std::min(most, d.ready.size()));
    while (!d.ready.empty() && out.size() < most) {
        out.push_back(std::move(d.ready.front()));
        d.ready.pop_front();
    }
    if (d.paced && !out.empty()) {
        d.untaken.store(out.back().index + 1, std::memory_order_release);
        d.moved.notify_all();
    }
    return out;
}

std::vector<PointResult> SeriesRunner::results() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->kept;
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
    if (const auto failure = runner.failure())
        throw std::runtime_error(*failure);
    return runner.results();
}

} // namespace ulvamir
