// The sendings of a classic protocol's last h + 1 steps, whose answers are still out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "TraceStep.h"

namespace ulvamir {

// The answer to a block sent at step t comes in at step t + c (c = h + 1), so the sending of
// step t takes the place of that of step t - c, whose answer comes in at step t. Each entry
// is written twice (at t mod c and t mod c + c), so that the entries in flight after a step
// are always one contiguous span, oldest first.
class FlightRing {
public:
    static constexpr std::uint8_t kNone = 0, kAck = 1, kNak = 2; // the answer a sending gets

    explicit FlightRing(std::int64_t c)
        : c_(c), flights_(static_cast<std::size_t>(2 * c)), answers_(static_cast<std::size_t>(c)) {}

    // The sending of step t - c, whose answer comes in at step t, and that answer.
    TraceFlight due(std::int64_t t) const { return flights_[slot(t)]; }
    std::uint8_t answerDue(std::int64_t t) const { return answers_[slot(t)]; }
    // Records the sending of step t (block -1: none) and the answer it will get.
    void put(std::int64_t t, TraceFlight flight, std::uint8_t answer) {
        flights_[slot(t)] = flights_[slot(t) + static_cast<std::size_t>(c_)] = flight;
        answers_[slot(t)] = answer;
    }
    // After step t: the sendings of steps t - c + 1 .. t, oldest first.
    std::span<const TraceFlight> inFlight(std::int64_t t) const {
        return std::span<const TraceFlight>(flights_).subspan(slot(t + 1),
                                                              static_cast<std::size_t>(c_));
    }

private:
    std::size_t slot(std::int64_t t) const { return static_cast<std::size_t>(t % c_); }

    std::int64_t c_;
    std::vector<TraceFlight> flights_;
    std::vector<std::uint8_t> answers_;
};

} // namespace ulvamir
