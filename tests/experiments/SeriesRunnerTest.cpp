// The series runner: the seed rule, the same bytes for every pool size, progress and cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "BlockingRun.h"
#include "ParameterError.h"
#include "PointStore.h"
#include "ProtocolRegistry.h"
#include "SeriesOutput.h"
#include "SeriesRunner.h"

namespace ulvamir {
namespace {

SeriesPlan smallGrid() {
    SeriesPlan plan;
    plan.k = {5, 50};
    plan.p = {99, 999, 32775};
    plan.h = {1, 3};
    plan.N = {0, 400, 2500};
    plan.runs = 7;
    plan.seed = 4294967293u; // run 3 and later wrap around to 0, 1, ...
    return plan;
}

std::string allOutputs(const SeriesPlan& plan, const std::vector<PointResult>& points) {
    std::ostringstream out;
    SeriesOutput::writeCsv(out, points);
    SeriesOutput::writePerRunCsv(out, points);
    SeriesOutput::writeJson(out, plan, points, true);
    SeriesOutput::writeTable(out, points);
    return out.str();
}

TEST(SeriesPlan, PointsGoKThenPThenHThenN) {
    SeriesPlan plan;
    plan.k = {5, 6};
    plan.p = {99, 99};
    plan.h = {3};
    plan.N = {10, 20};
    const std::vector<SeriesPoint> points = plan.points();
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(plan.pointCount(), 8);
    EXPECT_EQ(points[0], (SeriesPoint{5, 99, 3, 10}));
    EXPECT_EQ(points[1], (SeriesPoint{5, 99, 3, 20}));
    EXPECT_EQ(points[2], (SeriesPoint{5, 99, 3, 10})); // duplicates are kept
    EXPECT_EQ(points[4], (SeriesPoint{6, 99, 3, 10}));
    EXPECT_EQ(points[7], (SeriesPoint{6, 99, 3, 20}));
}

// Made without walking every point: the blocks to send are those of every point, for several
// protocols, one with a list of its own parameter; a value outside the run limits is refused
// at once, for the first point in the series' order that has one.
TEST(SeriesRunner, CountsEveryPointsBlocksAndRefusesTheFirstBadPoint) {
    SeriesPlan plan = smallGrid();
    const auto all = ProtocolRegistry::all();
    plan.protocols.assign(all.begin(), all.end());
    for (const Protocol* protocol : plan.protocols)
        for (const ProtocolParameter& parameter : protocol->parameters)
            plan.parameterLists[std::string(parameter.name)] = {1, 2, 4};
    std::int64_t blocks = 0;
    for (std::int64_t i = 0; i < plan.pointCount(); ++i)
        blocks += plan.point(i).N * plan.runs;
    EXPECT_EQ(SeriesRunner(plan, 1).progress().blocksTotal, blocks);

    // N = -1 comes before k = 4 in the points' order (N varies fastest).
    SeriesPlan bad = smallGrid();
    bad.k = {5, 4};
    bad.N = {10, -1};
    try {
        SeriesRunner runner(bad, 1);
        ADD_FAILURE() << "a plan with N = -1 and k = 4 was taken";
    } catch (const ParameterError& error) {
        EXPECT_EQ(error.parameter(), ParameterError::Parameter::N);
    }
}

TEST(SeriesRunner, RunIOfEveryPointUsesSeedSPlusI) {
    const SeriesPlan plan = smallGrid();
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), plan.points().size());
    EXPECT_EQ(plan.seedOfRun(0), 4294967293u);
    EXPECT_EQ(plan.seedOfRun(3), 0u);
    EXPECT_EQ(plan.seedOfRun(6), 3u);
    for (const PointResult& r : points) {
        EXPECT_EQ(r.point, plan.points()[static_cast<std::size_t>(r.index)]);
        EXPECT_EQ(r.seed, plan.seed);
        ASSERT_EQ(r.perRun.size(), 7u);
        const BlockingRun run(r.point.parameters());
        for (std::size_t i = 0; i < r.perRun.size(); ++i)
            EXPECT_EQ(r.perRun[i], run.run(plan.seedOfRun(static_cast<std::int64_t>(i))))
                << "point " << r.index << " run " << i;
    }
}

TEST(SeriesRunner, OutputIsTheSameForEveryPoolSize) {
    const SeriesPlan plan = smallGrid();
    const std::string one = allOutputs(plan, SeriesRunner::run(plan, 1));
    EXPECT_EQ(allOutputs(plan, SeriesRunner::run(plan, 2)), one);
    EXPECT_EQ(allOutputs(plan, SeriesRunner::run(plan, 7)), one);
    // More threads than runs.
    SeriesPlan tiny = plan;
    tiny.runs = 1;
    EXPECT_EQ(allOutputs(tiny, SeriesRunner::run(tiny, 7)),
              allOutputs(tiny, SeriesRunner::run(tiny, 1)));
}

TEST(SeriesRunner, ProgressAndFinishedPointsAddUp) {
    const SeriesPlan plan = smallGrid();
    SeriesRunner runner(plan, 3);
    std::atomic<int> notified{0};
    runner.setNotifier([&] { notified.fetch_add(1); });
    runner.start();
    std::vector<PointResult> taken;
    while (!runner.done()) {
        for (PointResult& r : runner.takeFinished())
            taken.push_back(std::move(r));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runner.wait();
    for (PointResult& r : runner.takeFinished())
        taken.push_back(std::move(r));
    const SeriesRunner::Progress p = runner.progress();
    EXPECT_EQ(p.runsDone, plan.totalRuns());
    EXPECT_EQ(p.runsTotal, plan.totalRuns());
    EXPECT_EQ(p.pointsDone, plan.pointCount());
    EXPECT_EQ(p.blocksDone, p.blocksTotal);
    EXPECT_EQ(p.blocksTotal, 2 * 3 * 2 * (0 + 400 + 2500) * 7);
    EXPECT_FALSE(runner.cancelled());
    // Every point once, and the same as in results().
    std::set<std::int64_t> indices;
    for (const PointResult& r : taken)
        indices.insert(r.index);
    EXPECT_EQ(static_cast<std::int64_t>(indices.size()), plan.pointCount());
    EXPECT_EQ(taken.size(), indices.size());
    EXPECT_EQ(notified.load(), plan.pointCount() + 1); // each point, then the end
    const std::vector<PointResult> results = runner.results();
    ASSERT_EQ(results.size(), taken.size());
    for (const PointResult& r : taken)
        EXPECT_EQ(results[static_cast<std::size_t>(r.index)].perRun, r.perRun);
}

TEST(SeriesRunner, CancelEndsALongSeriesAndKeepsFinishedPoints) {
    // The first point is quick; the second is a run of 2e9 blocks of 110 draws.
    SeriesPlan plan;
    plan.k = {50};
    plan.p = {32774};
    plan.h = {3};
    plan.N = {10, 2000000000};
    plan.runs = 2;
    SeriesRunner runner(plan, 2);
    runner.start();
    while (runner.progress().blocksDone < 50000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    runner.cancel();
    runner.wait();
    EXPECT_TRUE(runner.done());
    EXPECT_TRUE(runner.cancelled());
    const std::vector<PointResult> results = runner.results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].index, 0);
    EXPECT_LT(runner.progress().runsDone, plan.totalRuns());
}

TEST(SeriesRunner, CancelFlagOfTheConvenienceCall) {
    SeriesPlan plan;
    plan.N = {2000000000};
    plan.p = {32774};
    plan.k = {50};
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel.store(true);
    });
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2, &cancel);
    canceller.join();
    EXPECT_TRUE(points.empty());
}

TEST(SeriesRunner, AFailingWorkerEndsTheSeriesWithItsMessage) {
    // The hook throws on one run of point 5; the other workers stop, the process goes on,
    // and the points that did finish are handed out in point order. With one worker these
    // are exactly the points before 5. With several, a point still running when the failure
    // comes may be left unfinished while a later one has finished, so only this is certain:
    // point 5 is never among them, and they come in increasing order.
    for (const unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(jobs);
        SeriesPlan plan;
        plan.p = {99, 199, 499, 999, 1999, 4999, 9999, 19999};
        plan.N = {300};
        plan.runs = 4;
        SeriesRunner runner(plan, jobs);
        runner.setRunHook([](std::int64_t point, std::int64_t run) {
            if (point == 5 && run == 2)
                throw std::runtime_error("no memory left");
        });
        runner.start();
        runner.wait();
        EXPECT_TRUE(runner.done());
        EXPECT_TRUE(runner.cancelled());
        EXPECT_EQ(runner.failure(), "the series failed: no memory left");
        const std::vector<PointResult> results = runner.results();
        if (jobs == 1) {
            EXPECT_EQ(results.size(), 5u);
        }
        for (std::size_t i = 0; i < results.size(); ++i) {
            EXPECT_NE(results[i].index, 5);
            if (jobs == 1) {
                EXPECT_EQ(results[i].index, static_cast<std::int64_t>(i));
            }
            if (i > 0) {
                EXPECT_LT(results[i - 1].index, results[i].index);
            }
        }
    }
}

TEST(SeriesRunner, PacedByASlowReaderTheWorkersStayWithinTheWindow) {
    // Many more points than the window; the reader takes a few at a time. Every point comes
    // once, in point order, and never more than the window's worth is finished untaken.
    SeriesPlan plan;
    plan.p.clear();
    for (std::int32_t p = 0; p < 3 * static_cast<std::int32_t>(SeriesRunner::kWindow); ++p)
        plan.p.push_back(p);
    plan.N = {2};
    plan.runs = 1;
    SeriesRunner runner(plan, 3);
    runner.setKeepResults(false);
    runner.setPacedByReader(true);
    runner.start();
    std::int64_t taken = 0;
    while (true) {
        const bool done = runner.done();
        const std::vector<PointResult> batch = runner.takeFinished(500);
        for (const PointResult& r : batch)
            ASSERT_EQ(r.index, taken++);
        ASSERT_LE(runner.progress().pointsDone - taken, SeriesRunner::kWindow);
        if (done && batch.empty())
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(taken, plan.pointCount());
    EXPECT_TRUE(runner.results().empty()); // not kept
}

TEST(SeriesRunner, ASinkGetsEveryPointInOrderWhileAReaderReadsTheStore) {
    // Points go straight into a store while another thread reads what is published: each
    // point it sees is complete and in its place, and at the end the store holds the
    // runner's own results.
    const SeriesPlan plan = smallGrid();
    const std::vector<PointResult> want = SeriesRunner::run(plan, 1);
    PointStore store(static_cast<std::size_t>(plan.pointCount()));
    SeriesRunner runner(plan, 3);
    runner.setKeepResults(false);
    runner.setSink([&store](PointResult&& point) { store.push(std::move(point)); });
    runner.start();
    std::size_t checked = 0;
    while (checked < want.size()) {
        const std::size_t published = store.size();
        for (; checked < published; ++checked) {
            ASSERT_EQ(store[checked].index, static_cast<std::int64_t>(checked));
            ASSERT_EQ(store[checked].Nres, want[checked].Nres);
            ASSERT_EQ(store[checked].perRun, want[checked].perRun);
        }
        if (runner.done() && store.size() == checked)
            break;
    }
    runner.wait();
    EXPECT_EQ(checked, want.size());
    EXPECT_FALSE(runner.failure());
    EXPECT_TRUE(runner.takeFinished().empty()); // nothing held twice
    const PointStore::Range all = store.points();
    EXPECT_EQ(all.size(), want.size());
    EXPECT_EQ(std::distance(all.begin(), all.end()), static_cast<std::ptrdiff_t>(want.size()));
}

TEST(SeriesRunner, PacedByAReaderThatASinkLeavesNothingIsRefusedAtStart) {
    // More points than the window, all handed to the sink: workers paced by a reader that
    // never gets a point would wait for it forever, so the runner refuses to start.
    SeriesPlan plan;
    plan.p = {99};
    plan.N = {0};
    plan.h.assign(static_cast<std::size_t>(SeriesRunner::kWindow) + 1, 1);
    plan.runs = 1;
    SeriesRunner runner(plan, 2);
    std::int64_t sunk = 0;
    runner.setSink([&sunk](PointResult&&) { ++sunk; });
    runner.setPacedByReader(true);
    EXPECT_THROW(runner.start(), std::logic_error);
    EXPECT_EQ(sunk, 0);
    EXPECT_EQ(runner.progress().runsDone, 0);
    // The same runner without pacing runs the whole series into the sink.
    runner.setPacedByReader(false);
    runner.start();
    runner.wait();
    EXPECT_FALSE(runner.failure());
    EXPECT_EQ(sunk, plan.pointCount());
}

TEST(SeriesRunner, ASinkThatThrowsEndsTheSeriesWithItsMessage) {
    // A store too small for the series: the point that does not fit fails the series, the
    // points before it stay, and the process goes on.
    SeriesPlan plan;
    plan.p = {99, 199, 499, 999, 1999};
    plan.N = {100};
    plan.runs = 2;
    PointStore store(3);
    SeriesRunner runner(plan, 2);
    runner.setSink([&store](PointResult&& point) { store.push(std::move(point)); });
    runner.start();
    runner.wait();
    EXPECT_TRUE(runner.cancelled());
    EXPECT_EQ(runner.failure(), "the series failed: more points than the series holds");
    ASSERT_EQ(store.size(), 3u);
    for (std::size_t i = 0; i < store.size(); ++i)
        EXPECT_EQ(store[i].index, static_cast<std::int64_t>(i));
}

TEST(PointStore, PointsStayInPlaceAcrossChunks) {
    // More points than one chunk holds, and a last chunk only partly needed: every point is
    // where it was put, and its address does not change as the store grows.
    const std::size_t count = 2 * PointStore::kChunk + 5;
    PointStore store(count);
    std::vector<const PointResult*> addresses;
    for (std::size_t i = 0; i < count; ++i) {
        PointResult point;
        point.index = static_cast<std::int64_t>(i) * 3;
        store.push(std::move(point));
        addresses.push_back(&store[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(&store[i], addresses[i]);
        EXPECT_EQ(store[i].index, static_cast<std::int64_t>(i) * 3);
    }
    EXPECT_THROW(store.push(PointResult{}), std::length_error);
    EXPECT_EQ(store.size(), count);
}

} // namespace
} // namespace ulvamir
