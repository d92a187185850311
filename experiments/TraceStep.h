// What one step of a traced run reports for one direction: plain values, no Qt.
#pragma once

#include <cstdint>
#include <span>

namespace ulvamir {

// Which way a block goes: the classic protocols send A -> B only; the blocking protocol sends
// both ways at once, and its steps report each direction.
enum class TraceDirection : std::uint8_t { AtoB, BtoA };

// What the receiver does with the block of a step.
enum class ReceiverAction : std::uint8_t {
    None,    // no block arrived (the transmitter sent nothing)
    Accept,  // taken in order (and, for selective repeat, the buffered blocks after it)
    Buffer,  // selective repeat: a good block ahead of a missing one, kept
    Discard, // thrown away: hit, or out of order for go-back-N, or a copy already held
    Block,   // the blocking protocol: the receiver is blocked after an error
};

// An answer that reaches the transmitter at this step.
enum class AnswerKind : std::uint8_t {
    Ack,     // the block got through
    Nak,     // the block was hit: send it again
    Request, // the blocking protocol's re-request, from the block in error on
};

struct TraceAnswer {
    AnswerKind kind = AnswerKind::Ack;
    std::int64_t block = 0;
    friend bool operator==(const TraceAnswer&, const TraceAnswer&) = default;
};

// A block in flight: sent, its answer not yet in. Kept small: a run keeps h + 1 of them.
struct TraceFlight {
    std::int32_t block = -1;  // -1: nothing went out at that step (blocks are below 2^31)
    std::int32_t attempt = 0; // 1 for its first sending
    friend bool operator==(const TraceFlight&, const TraceFlight&) = default;
};

struct TraceStep {
    std::int64_t step = 0; // from 1; a run ends at the step that delivers its last block
    TraceDirection direction = TraceDirection::AtoB;

    // The block sent at this step (blocks numbered from 0), or -1 when the transmitter idles.
    std::int64_t block = -1;
    std::int32_t attempt = 0; // 1 for a first sending, 2 for its first repetition, ...
    bool hit = false;         // the channel hit it
    ReceiverAction action = ReceiverAction::None;

    // The answers that reach the transmitter at this step (valid during the call only).
    std::span<const TraceAnswer> answers;

    // The transmitter after the step: how many blocks it knows got through (positive answers
    // in), the sendings whose answer is still out (for a classic protocol the last h + 1
    // steps' sendings, oldest first, block -1 where nothing went out; for the blocking
    // protocol the blocks its storage-repeater holds, oldest first), and the next new block
    // (never sent before).
    std::int64_t acknowledged = 0;
    std::span<const TraceFlight> inFlight;
    std::int64_t next = 0;

    // The receiver after the step: the next block it expects in order, the blocks it keeps
    // ahead of it (selective repeat; ascending), whether it is blocked (the blocking
    // protocol, after an error until the repetitions).
    std::int64_t expected = 0;
    std::span<const std::int64_t> buffered;
    bool blocked = false;
};

} // namespace ulvamir
