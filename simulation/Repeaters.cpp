// The two stations' storage-repeaters of a run, written by the worker, read by the window.
//
// How the writer and the readers share the repeaters without waiting for each other:
//  - Both repeaters of a run live in one Storage, held by a shared pointer. A reset builds a
//    new Storage and swaps the pointer under storageMutex_, which anyone holds only for that
//    swap or for copying the pointer; a reader keeps its copy while it reads, so a reset never
//    frees rows being read, and the last holder frees them.
//  - Within a Storage the rows are never moved (StorageRepeater keeps them in chunks), and
//    every cell is an atomic byte, so a read is always defined.
//  - A sequence counter (a sequence lock) makes a reader's rows consistent: the writer makes
//    it odd before a change (one push or one rotation of both repeaters, a few stores: the
//    chunk a push writes into is made before) and even again after it; a reader notes it before
//    reading and checks it after, and reads again when it was odd or has moved. The writer never
//    waits; a reader waits at most for one change in progress. The rows are stored with release and
//    read with acquire, so a reader that sees any store of a change also sees the counter made odd
//    before it, and reads again. Half the counter is the version the views report; a new Storage
//    carries the counter on, so versions keep growing across resets.
//  - A reader reads again at once while the counter moves on: the writer is running, and a
//    read fits into one of its pauses (at the latest the display's publication, about every
//    millisecond of a long run). Only a counter that stays odd for a millisecond, a change
//    whose writer has been preempted, makes the reader let other threads run. (A yield gives
//    the rest of the reader's time slice to any other runnable thread; yielding after every
//    failed read, hundreds of times a read against a fast run, stalled the window for 100 ms
//    and more on a loaded machine.)
//  - After a reset the memory of a large former Storage is handed back to the system at once
//    (the allocator would otherwise keep the freed pages for later allocations).
#include "Repeaters.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ulvamir {

namespace {

// Freeing at least this much row storage hands free memory back to the system.
constexpr std::size_t kGiveBackBytes = std::size_t{4} << 20;
// How long a change may stay in progress before a reader lets other threads run: longer than
// a change takes even when its first store into a chunk faults a page in.
constexpr std::chrono::microseconds kStallBeforeYield{1000};

void giveFreeMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

struct Repeaters::Storage {
    Storage(std::int32_t rows, std::int32_t length, std::uint64_t start)
        : repeaters{StorageRepeater(rows), StorageRepeater(rows)}, fieldLength(length),
          sequence(start) {}

    std::size_t bytes() const { return repeaters[0].storedBytes() + repeaters[1].storedBytes(); }

    std::array<StorageRepeater, 2> repeaters;
    const std::int32_t fieldLength;
    std::atomic<std::uint64_t> sequence; // odd while the writer changes the rows
};

std::shared_ptr<Repeaters::Storage>
Repeaters::makeStorage(std::int32_t rows, std::int32_t fieldLength, std::uint64_t sequence) {
    return std::shared_ptr<Storage>(new Storage(rows, fieldLength, sequence), [](Storage* s) {
        const bool large = s->bytes() >= kGiveBackBytes;
        delete s;
        if (large)
            giveFreeMemoryBack();
    });
}

Repeaters::Repeaters() : storage_(makeStorage(5, 1, 0)) {}

void Repeaters::reset(std::int32_t rows, std::int32_t fieldLength) {
    std::shared_ptr<Storage> fresh =
        makeStorage(rows, fieldLength, storage_->sequence.load(std::memory_order_relaxed) + 2);
    {
        std::lock_guard lock(storageMutex_);
        storage_.swap(fresh);
    }
    // fresh now holds the former storage, freed here unless a reader still holds it.
}

void Repeaters::push(char16_t a, char16_t b) {
    Storage& s = *storage_;
    s.repeaters[0].preparePush();
    s.repeaters[1].preparePush();
    const std::uint64_t sequence = s.sequence.load(std::memory_order_relaxed);
    s.sequence.store(sequence + 1, std::memory_order_relaxed);
    s.repeaters[0].push(a);
    s.repeaters[1].push(b);
    s.sequence.store(sequence + 2, std::memory_order_release);
}

void Repeaters::rotate(char16_t& a, char16_t& b) {
    Storage& s = *storage_;
    const std::uint64_t sequence = s.sequence.load(std::memory_order_relaxed);
    s.sequence.store(sequence + 1, std::memory_order_relaxed);
    a = s.repeaters[0].rotate();
    b = s.repeaters[1].rotate();
    s.sequence.store(sequence + 2, std::memory_order_release);
}

std::shared_ptr<const Repeaters::Storage> Repeaters::current() const {
    std::lock_guard lock(storageMutex_);
    return storage_;
}

Repeaters::View Repeaters::view(Station station) const {
    const std::shared_ptr<const Storage> s = current();
    return {s->repeaters[stationIndex(station)].rowCount(),
            s->sequence.load(std::memory_order_acquire) / 2};
}

void Repeaters::read(Station station, std::int32_t first, std::int32_t count, Rows& out) const {
    const std::shared_ptr<const Storage> s = current();
    const StorageRepeater& repeater = s->repeaters[stationIndex(station)];
    const std::int32_t rows = repeater.rowCount();
    const std::int64_t from = std::clamp<std::int64_t>(first, 0, rows);
    const std::int64_t to = std::clamp<std::int64_t>(std::int64_t{first} + count, from, rows);
    out.view.rows = rows;
    out.first = static_cast<std::int32_t>(from);
    out.fieldLength = s->fieldLength;
    out.letters.resize(static_cast<std::size_t>(to - from));
    // The change in progress when the reads began to find the same odd counter, and since when.
    std::uint64_t stalled = 0;
    std::chrono::steady_clock::time_point stalledSince;
    for (;;) {
        const std::uint64_t before = s->sequence.load(std::memory_order_acquire);
        if (before % 2 == 0) {
            repeater.cells(out.first, static_cast<std::int32_t>(to - from), out.letters.data());
            if (s->sequence.load(std::memory_order_relaxed) == before) {
                out.view.version = before / 2;
                return;
            }
            continue; // the writer is running: a later read fits between two of its changes
        }
        const auto now = std::chrono::steady_clock::now();
        if (before != stalled) {
            stalled = before;
            stalledSince = now;
        } else if (now - stalledSince >= kStallBeforeYield) {
            std::this_thread::yield(); // the writer was preempted in the middle of a change
        }
    }
}

std::u16string Repeaters::row(Station station, std::int32_t r) const {
    Rows one;
    read(station, r, 1, one);
    return one.letters.empty() ? std::u16string() : one.text(0);
}

std::vector<std::u16string> Repeaters::rows(Station station) const {
    Rows all;
    read(station, 0, view(station).rows, all);
    std::vector<std::u16string> out;
    out.reserve(all.letters.size());
    for (std::size_t i = 0; i < all.letters.size(); ++i)
        out.push_back(all.text(i));
    return out;
}

std::size_t Repeaters::storedBytes(Station station) const {
    return current()->repeaters[stationIndex(station)].storedBytes();
}

} // namespace ulvamir
