// Traced runs: the same counts as the display-free runs and the engine, checkpoints by copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BlockingRun.h"
#include "FullEngine.h"
#include "ProtocolRegistry.h"
#include "TraceSurface.h"

namespace ulvamir {
namespace {

// One reported event with its spans copied.
struct Event {
    TraceStep step;
    std::vector<TraceAnswer> answers;
    std::vector<TraceFlight> inFlight;
    std::vector<std::int64_t> buffered;
};

class Recorder : public TraceSurface {
public:
    void step(const TraceStep& event) override {
        Event e{event,
                {event.answers.begin(), event.answers.end()},
                {event.inFlight.begin(), event.inFlight.end()},
                {event.buffered.begin(), event.buffered.end()}};
        e.step.answers = {};
        e.step.inFlight = {};
        e.step.buffered = {};
        events.push_back(std::move(e));
    }
    std::vector<Event> events;
};

// Counts only, for long runs.
class Counter : public TraceSurface {
public:
    void step(const TraceStep& event) override {
        ++events;
        if (event.block >= 0)
            ++sendings;
    }
    std::int64_t events = 0, sendings = 0;
};

bool same(const Event& a, const Event& b) {
    const TraceStep &x = a.step, &y = b.step;
    return x.step == y.step && x.direction == y.direction && x.block == y.block &&
           x.attempt == y.attempt && x.hit == y.hit && x.action == y.action &&
           x.acknowledged == y.acknowledged && x.next == y.next && x.expected == y.expected &&
           x.blocked == y.blocked && a.answers == b.answers && a.inFlight == b.inFlight &&
           a.buffered == b.buffered;
}

RunCounts traceToEnd(const ProtocolRun& run, const RunChannel& channel, TraceSurface& surface) {
    const auto traced = run.traced(channel);
    while (!traced->finished())
        traced->step(surface);
    return traced->counts();
}

std::string name(const Protocol& protocol, const ProtocolValues& values) {
    std::string text(protocol.id);
    for (std::size_t i = 0; i < protocol.parameters.size(); ++i)
        text +=
            " " + std::string(protocol.parameters[i].name) + "=" + std::to_string(values.values[i]);
    return text;
}

// Every protocol of the registry, each parameter at its default and at its smallest.
std::vector<std::pair<const Protocol*, ProtocolValues>> everyProtocol() {
    std::vector<std::pair<const Protocol*, ProtocolValues>> all;
    for (const Protocol* protocol : ProtocolRegistry::all()) {
        all.emplace_back(protocol, protocol->defaults());
        if (!protocol->parameters.empty()) {
            ProtocolValues least = protocol->defaults();
            least.values[0] = protocol->parameters[0].min;
            all.emplace_back(protocol, least);
        }
    }
    return all;
}

// A traced run of a seed ends with the display-free run's steps, retransmissions (Nres) and
// Nsent, for every protocol, over a table of k, p, h and N (parameters a protocol refuses,
// whose runs would not end, left out). Its sendings add up to
// Nsent + Nres for the classic protocols (each transmission reported once).
TEST(TracedRun, EndsWithTheDisplayFreeCounts) {
    struct Case {
        std::int32_t k, p, h, N;
    };
    const Case cases[] = {
        {5, 99, 3, 400},   {5, 99, 1, 300},    {20, 199, 7, 500}, {50, 999, 2, 250},
        {5, 15, 4, 200},   {5, 99999, 3, 100}, {5, 99, 3, 0},     {5, 99, 3, 1},
        {5, 99, 5, 5},     {5, 99, 5, 6},      {8, 20, 2, 60},    {5, 32775, 2, 40},
        {10, 49, 30, 700},
    };
    for (const auto& [protocol, values] : everyProtocol()) {
        for (const Case& c : cases) {
            const RunParameters params = RunParameters::validate(c.N, c.k, c.p, c.h);
            if (protocol->refusal(params))
                continue;
            const auto run = protocol->runAt(params, values);
            for (const std::uint32_t seed : {0u, 5u, 123456789u, 4294967295u}) {
                SCOPED_TRACE(testing::Message()
                             << name(*protocol, values) << " k=" << c.k << " p=" << c.p
                             << " h=" << c.h << " N=" << c.N << " seed=" << seed);
                // A run caught in a cycle of the generator that always hits is ended the same
                // way traced.
                std::optional<RunCounts> ended;
                try {
                    ended = run->run(seed);
                } catch (const std::runtime_error&) {
                    Counter counter;
                    EXPECT_THROW(traceToEnd(*run, RunChannel::seeded(seed), counter),
                                 std::runtime_error);
                    continue;
                }
                const RunCounts fast = *ended;
                Counter counter;
                const RunCounts traced = traceToEnd(*run, RunChannel::seeded(seed), counter);
                EXPECT_EQ(traced, fast);
                EXPECT_EQ(counter.events,
                          protocol == &BlockingRun::kProtocol ? 2 * fast.steps : fast.steps);
                if (protocol != &BlockingRun::kProtocol) {
                    EXPECT_EQ(counter.sendings, fast.Nres + fast.Nsent);
                }
            }
        }
    }
}

// The blocking protocol's trace is the engine's run: the same Nres, Nsent and steps for the
// same seed, also with many episodes and at the edges of N - h.
TEST(TracedRun, BlockingTraceIsTheEngine) {
    struct Case {
        std::int32_t k, p, h, N;
    };
    const Case cases[] = {{5, 99, 3, 3000}, {5, 99, 1, 2000}, {5, 7, 2, 50}, {50, 199, 64, 4000},
                          {5, 99, 3, 3},    {5, 99, 3, 4},    {5, 99, 3, 5}, {5, 32774, 5, 600}};
    for (const Case& c : cases) {
        const RunParameters params = RunParameters::validate(c.N, c.k, c.p, c.h);
        const BlockingRun run(params);
        for (const std::uint32_t seed : {1u, 2u, 77u, 4294967295u}) {
            SCOPED_TRACE(testing::Message() << "k=" << c.k << " p=" << c.p << " h=" << c.h
                                            << " N=" << c.N << " seed=" << seed);
            Counter counter;
            const RunCounts traced = traceToEnd(run, RunChannel::seeded(seed), counter);
            EXPECT_EQ(traced, test::fullEngineRun(params, seed));
        }
    }
}

// A clone is a checkpoint: stepped on, it reports exactly what the original reports from the
// same place, hits and states included, for every protocol.
TEST(TracedRun, ACloneGoesOnExactlyAsTheOriginal) {
    const RunParameters params = RunParameters::validate(200, 5, 49, 4);
    for (const auto& [protocol, values] : everyProtocol()) {
        SCOPED_TRACE(name(*protocol, values));
        const auto run = protocol->runAt(params, values);
        const auto original = run->traced(RunChannel::seeded(31));
        Recorder skipped;
        for (int i = 0; i < 37; ++i)
            original->step(skipped);
        const auto checkpoint = original->clone();
        Recorder fromOriginal, fromCheckpoint;
        while (!original->finished())
            original->step(fromOriginal);
        while (!checkpoint->finished())
            checkpoint->step(fromCheckpoint);
        ASSERT_EQ(fromOriginal.events.size(), fromCheckpoint.events.size());
        std::int64_t hits = 0;
        for (std::size_t i = 0; i < fromOriginal.events.size(); ++i) {
            EXPECT_TRUE(same(fromOriginal.events[i], fromCheckpoint.events[i])) << "event " << i;
            hits += fromOriginal.events[i].step.hit ? 1 : 0;
        }
        EXPECT_GT(hits, 0) << "the run shows hits after the checkpoint";
        EXPECT_EQ(original->counts(), checkpoint->counts());
        EXPECT_EQ(original->counts(), run->run(31));
    }
}

} // namespace
} // namespace ulvamir
